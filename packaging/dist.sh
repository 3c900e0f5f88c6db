#!/usr/bin/env bash
# Builds the release files of the checkout's last commit into OUTPUT:
#   newton-calc-V.tar.gz          the source, as git archive gives it
#   newton-calc_V-1_amd64.deb     the x86-64 Linux program (dpkg-buildpackage)
#   newton-calc_V-1_arm64.deb     the aarch64 Linux program, cross-built
#   newton-calc-V-win32.zip       newton-calc.exe, README.txt, LICENSE.txt
#   newton-calc-V-web.tar.gz      the browser build, where the checkout has `make web`
#   SHA256SUMS                    over all of them
# Every file depends on the commit alone: each build runs in a copy of the commit's tree
# (never the working tree), every date is the commit's (SOURCE_DATE_EPOCH), no binary holds
# a folder name, and archive members are sorted, dated and owned by root.
#   dist.sh CHECKOUT OUTPUT WORK JOBS
set -euo pipefail
checkout=$(cd "$1" && pwd)
output=$2
work=$3
jobs=${4:-2}

# What the builds need, named in one line before anything is built.
missing=()
for package in debhelper dpkg-dev fakeroot zip g++-aarch64-linux-gnu g++-mingw-w64-i686 libc6:arm64; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make dist needs these Debian packages: dpkg --add-architecture arm64 && apt-get update && apt-get install ${missing[*]}"
  exit 1
fi

version=$(head -n 1 "$checkout/VERSION")
name=newton-calc-$version
SOURCE_DATE_EPOCH=$(git -C "$checkout" log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

rm -rf "$work" "$output"
mkdir -p "$work" "$output"
output=$(cd "$output" && pwd)
work=$(cd "$work" && pwd)
step() { printf '\n=== dist: %s\n' "$*"; }

step "source $name.tar.gz"
git -C "$checkout" archive --format=tar.gz --prefix="$name/" -o "$output/$name.tar.gz" HEAD

# The commit's tree, unpacked once; each build works in a copy of its own.
tar -xzf "$output/$name.tar.gz" -C "$work"
tree=$work/$name
fresh_copy() {  # folder: a copy of the commit's tree at $work/FOLDER/$name
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1"
  cp -a "$tree" "$work/$1/"
  echo "$work/$1/$name"
}

# debian/changelog from VERSION and the newest section of NEWS.md, dated by the commit.
debian_changelog() {
  local maintainer
  maintainer=$(sed -n 's/^Maintainer: //p' "$tree/debian/control")
  echo "newton-calc ($version-1) unstable; urgency=medium"
  echo
  # Each bullet of the section on one line, then wrapped to Debian's 80 columns.
  awk -v version="$version" '
    /^## / { in_section = ($2 == version); next }
    in_section && /^- / { if (item != "") print item; item = substr($0, 3); next }
    in_section && /^  [^ ]/ { sub(/^ +/, ""); item = item " " $0 }
    END { if (item != "") print item }' "$tree/NEWS.md" |
    while IFS= read -r item; do
      printf '%s\n' "$item" | fold -s -w 74 | sed 's/ *$//; 1s/^/  * /; 2,$s/^/    /'
    done
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
}
grep -qx "## $version" "$tree/NEWS.md" || { echo "NEWS.md has no section ## $version"; exit 1; }
debian_changelog >"$tree/debian/changelog"

for arch in amd64 arm64; do
  step "newton-calc_$version-1_$arch.deb"
  source=$(fresh_copy "deb-$arch")
  (cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs" \
    dpkg-buildpackage --build=binary --host-arch="$arch" --no-sign --no-check-builddeps)
  cp "$work/deb-$arch/newton-calc_${version}-1_$arch.deb" "$output/"
done

step "$name-win32.zip"
source=$(fresh_copy win32)
cmake -S "$source" -B "$source/build-windows" -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake"
cmake --build "$source/build-windows" -j "$jobs" --target newton-calc
zipped=$work/win32/zip
mkdir -p "$zipped"
cp "$source/build-windows/newton-calc.exe" "$zipped/"
# The Windows part of the README (its section up to the next one), and the licence, CR LF.
awk '/^## / { in_section = ($0 == "## Windows") } in_section' "$tree/README.md" |
  sed 's/$/\r/' >"$zipped/README.txt"
sed 's/$/\r/' "$tree/LICENSE" >"$zipped/LICENSE.txt"
chmod 0644 "$zipped"/*
touch -d "@$SOURCE_DATE_EPOCH" "$zipped"/*
(cd "$zipped" && zip -X -q "$output/$name-win32.zip" LICENSE.txt README.txt newton-calc.exe)

# The browser build (make web → build-web/), without the fault probe modules that only its
# tests load.
if grep -q '^web:' "$tree/Makefile"; then
  step "$name-web.tar.gz"
  source=$(fresh_copy web)
  make -C "$source" web JOBS="$jobs"
  tar -C "$source" --transform="s,^build-web,$name-web," --sort=name --format=gnu \
    --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --exclude='build-web/fault-probe*' -cf - build-web |
    gzip -9n >"$output/$name-web.tar.gz"
fi

step SHA256SUMS
(cd "$output" && sha256sum -- *.deb *.tar.gz *.zip >SHA256SUMS && cat SHA256SUMS)
