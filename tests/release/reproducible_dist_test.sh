#!/usr/bin/env bash
# Reproducible release files: the checkout's dist/ (make dist, run first by make test-dist)
# and a second make dist in a clone of the same commit in a folder of another name and
# depth, later, with another umask, time zone and locale, must be byte-identical. Then the
# files themselves: lintian finds no error and no warning in the packages, which hold what
# they should; the programs of both packages and of the zip run; the installed binary
# resolves a report's addresses by itself.
#   reproducible_dist_test.sh CHECKOUT   (NEWTON_DIST_JOBS: the job count, default 2)
set -uo pipefail
checkout=$(cd "$1" && pwd)
jobs=${NEWTON_DIST_JOBS:-2}
work=$(mktemp -d "${TMPDIR:-/tmp}/newton_dist_XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

first=$checkout
version=$(head -n 1 "$first/VERSION")
# The checkout's dist/ must be that of its last commit: its source tarball is the commit's.
[ "$(git -C "$checkout" archive --format=tar.gz --prefix="newton-calc-$version/" HEAD | sha256sum)" == \
  "$(sha256sum <"$first/dist/newton-calc-$version.tar.gz" 2>/dev/null)" ] ||
  { echo "FAIL: $first/dist is not of the last commit: run make test-dist (it runs make dist first)"; exit 1; }

second=$work/2/a/deeper/folder/checkout
start=$(date +%s)
git clone --quiet --no-hardlinks "$checkout" "$second" &&
  git -C "$second" checkout --quiet "$(git -C "$checkout" rev-parse HEAD)" || exit 1
(cd "$second" && umask 002 && TZ=Pacific/Chatham LC_ALL=C make --no-print-directory dist JOBS="$jobs") \
  >"$work/second.log" 2>&1 || { tail -n 40 "$work/second.log"; echo "FAIL: make dist in the clone"; exit 1; }
echo "make dist in the clone: $(($(date +%s) - start)) s"

dist=$first/dist
expected="SHA256SUMS newton-calc-$version-win32.zip newton-calc-$version.tar.gz
newton-calc-$version-web.tar.gz newton-calc_$version-1_amd64.deb newton-calc_$version-1_arm64.deb"
[ "$(ls "$dist" | sort)" == "$(echo $expected | tr ' ' '\n' | sort)" ] ||
  fail "dist/ holds $(ls "$dist" | tr '\n' ' ')"
for file in "$dist"/* "$second"/dist/*; do
  name=${file##*/}
  cmp -s "$dist/$name" "$second/dist/$name" || fail "$name differs between the checkout and the clone"
done
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"

# The packages: lintian, the files installed, the program and its report's addresses.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$dist"/*.deb 2>/dev/null || fail "lintian: $(lintian "$dist"/*.deb 2>&1)"
else
  fail "lintian is not installed (apt-get install lintian)"
fi
for arch in amd64 arm64; do
  deb=$dist/newton-calc_$version-1_$arch.deb
  contents=$(dpkg-deb -c "$deb")
  for path in ./usr/bin/newton-calc ./usr/share/man/man1/newton-calc.1.gz \
    ./usr/share/doc/newton-calc/copyright ./usr/share/doc/newton-calc/changelog.gz \
    ./usr/share/doc/newton-calc/changelog.Debian.gz; do
    grep -q " $path\$" <<<"$contents" || fail "$arch: no $path"
  done
  [ "$(dpkg-deb -f "$deb" Architecture Version | tr '\n' ' ')" == "Architecture: $arch Version: $version-1 " ] ||
    fail "$arch: $(dpkg-deb -f "$deb" Architecture Version)"
  dpkg-deb -x "$deb" "$work/root-$arch"
done
run() {  # arch arguments...
  local program=$work/root-$1/usr/bin/newton-calc
  shift
  if [ "$(uname -m)" == x86_64 ] && [[ $program == *arm64* ]]; then
    qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib "$program" "$@"
  else
    "$program" "$@"
  fi
}
for arch in amd64 arm64; do
  [ "$(run $arch --version)" == "newton-calc $version" ] || fail "$arch --version: $(run $arch --version)"
  report=$(printf -- '-710\n1\n1\n1\n' | run $arch | tr -d '\r')
  address=$(sed -n 's/^Runtime error 205 at \$\([0-9A-F]*\)$/\1/p' <<<"$report")
  addr2line=addr2line
  [ $arch == arm64 ] && addr2line=aarch64-linux-gnu-addr2line
  [ "$($addr2line -f -e "$work/root-$arch/usr/bin/newton-calc" "0x$address" | head -n 1)" == FUNC ] ||
    fail "$arch: the report's location does not resolve to FUNC with the installed binary: $report"
done

# The web folder: the page, the module, its host and the node runner, under one folder.
web=$(tar -tzf "$dist/newton-calc-$version-web.tar.gz" 2>/dev/null)
for path in index.html newton-calc.wasm newton-calc.mjs; do
  grep -q "^newton-calc-$version-web/$path\$" <<<"$web" || fail "the web tarball has no $path"
done

# The zip: its three files, the texts with CR LF line ends, the program under wine.
zip=$dist/newton-calc-$version-win32.zip
[ "$(unzip -Z1 "$zip" | tr '\n' ' ')" == "LICENSE.txt README.txt newton-calc.exe " ] ||
  fail "the zip holds $(unzip -Z1 "$zip" | tr '\n' ' ')"
unzip -q "$zip" -d "$work/zip"
for text in LICENSE.txt README.txt; do
  [ "$(grep -c $'\r$' "$work/zip/$text")" == "$(wc -l <"$work/zip/$text")" ] || fail "$text: not every line ends CR LF"
done
[ "$(head -n 1 "$work/zip/README.txt")" == $'## Windows\r' ] || fail "README.txt begins: $(head -n 1 "$work/zip/README.txt")"
grep -q '^MIT License' "$work/zip/LICENSE.txt" || fail "LICENSE.txt is not the licence"
if command -v wine >/dev/null; then
  out=$(WINEPREFIX=$work/wine WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" DISPLAY= \
    wine "$work/zip/newton-calc.exe" --version 2>/dev/null | tr -d '\r')
  [ "$out" == "newton-calc $version" ] || fail "newton-calc.exe --version under wine: $out"
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null
else
  fail "wine is not installed: the zip's program is not run"
fi

# The source: the commit's tree under newton-calc-VERSION/, no build folder.
listing=$(tar -tzf "$dist/newton-calc-$version.tar.gz")
for path in VERSION LICENSE NEWS.md debian/control packaging/dist.sh src/main.cpp; do
  grep -qx "newton-calc-$version/$path" <<<"$listing" || fail "the source tarball has no $path"
done
! grep -E "^newton-calc-$version/(build|dist)" <<<"$listing" || fail "the source tarball holds build output"

[ $failures -eq 0 ] && echo "two clones give byte-identical release files; the packages check out"
exit $failures
