#!/usr/bin/env bash
# CI stage for the web build: installs the wasm32 toolchain, binaryen, node and the two
# browsers where missing, then builds the page and runs its tests (make test-web: the node
# runner against the Linux build, the headless terminal, Chromium and Firefox, eslint and
# prettier). About a minute and a half once the packages are in.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v clang-14 >/dev/null || need+=(clang)
command -v wasm-ld >/dev/null || need+=(lld)
command -v wasm-opt >/dev/null || need+=(binaryen)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
command -v chromium >/dev/null || need+=(chromium)
command -v firefox-esr >/dev/null || need+=(firefox-esr)
for package in wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32; do
  dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${need[@]}"
fi

jobs=$(nproc)
mkdir -p build-web-artifacts
log=build-web-artifacts/ci.log
export PUPPETEER_SKIP_DOWNLOAD=1
if ! make --no-print-directory test-web JOBS="$jobs" >"$log" 2>&1; then
  tail -n 150 "$log"
  exit 1
fi
grep -E '^# (tests|pass|fail)' "$log"
