#!/usr/bin/env bash
# CI stage for the release files: installs Debian's packaging tools and the arm64 C library
# the cross-built package is checked against, runs make test-dist (make dist here and in a
# clone elsewhere, the two compared byte for byte, lintian, the packages' contents and
# programs), then installs the amd64 package with dpkg, runs it and removes it again.
# Needs the Windows stage's wine for the zip's program.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
for package in debhelper dpkg-dev fakeroot lintian zip unzip g++-aarch64-linux-gnu \
  g++-mingw-w64-i686 qemu-user libc6:arm64; do
  dpkg -s "$package" >/dev/null 2>&1 || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update
  apt-get install -y "${need[@]}"
fi

jobs=$(nproc)
mkdir -p build
log=build/ci-dist.log
start=$(date +%s)
if ! make --no-print-directory test-dist JOBS="$jobs" >"$log" 2>&1; then
  tail -n 120 "$log"
  exit 1
fi
grep -E 'make dist in the clone|tests passed' "$log"
echo "make test-dist: $(($(date +%s) - start)) s"

version=$(head -n 1 VERSION)
dpkg -i "dist/newton-calc_${version}-1_amd64.deb" >/dev/null
[ "$(/usr/bin/newton-calc --version)" == "newton-calc $version" ]
[ "$(printf '1\n1\n0.5\n3\n\n' | /usr/bin/newton-calc >/dev/null; echo $?)" == 0 ]
dpkg -L newton-calc | grep -qx /usr/share/man/man1/newton-calc.1.gz
dpkg -r newton-calc >/dev/null
echo "the amd64 package installs with dpkg -i, runs and is removed"
cat dist/SHA256SUMS
