#!/usr/bin/env bash
# CI stage for the Windows console program: installs the cross compiler and wine (with the
# i386 architecture that wine32 needs), then builds newton-calc.exe and runs its tests
# under wine (make test-windows). About a minute on two cores once the packages are in.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686)
command -v wine >/dev/null || need+=(wine)
dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32:i386)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v tmux >/dev/null || need+=(tmux)
command -v script >/dev/null || need+=(bsdutils)
[ -d /usr/src/googletest ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update
  apt-get install -y "${need[@]}"
fi

jobs=$(nproc)
log=build-windows/ci.log
mkdir -p build-windows
if ! make --no-print-directory test-windows JOBS="$jobs" >"$log" 2>&1; then
  tail -n 120 "$log"
  exit 1
fi
grep -E 'tests passed|Total Test time' "$log"
