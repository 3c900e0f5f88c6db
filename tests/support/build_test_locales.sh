#!/bin/sh
# Builds the ru_RU locales in the charsets KOI8-R, CP1251 and ISO-8859-5 into FOLDER, once:
# a folder already complete is kept. Builds nothing, and still succeeds, where localedef or
# the locale sources (the "locales" package) are missing: the tests that need a locale skip.
#   build_test_locales.sh FOLDER
set -u
folder=$1
[ -d "$folder" ] && exit 0
command -v localedef >/dev/null 2>&1 || exit 0
partial="$folder.partial.$$"
rm -rf "$partial"
mkdir -p "$partial" || exit 1
for charset in KOI8-R CP1251 ISO-8859-5; do
  localedef -i ru_RU -f "$charset" "$partial/ru_RU.$charset" >/dev/null 2>&1 &
done
wait
for charset in KOI8-R CP1251 ISO-8859-5; do
  [ -f "$partial/ru_RU.$charset/LC_CTYPE" ] || { rm -rf "$partial"; exit 0; }
done
# Whole or not at all: a run stopped halfway leaves no folder that looks complete.
mv "$partial" "$folder" 2>/dev/null || rm -rf "$partial"
