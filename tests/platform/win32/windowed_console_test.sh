#!/usr/bin/env bash
# newton-calc.exe in wine's windowed console (wineconsole) on a virtual X display, typed at
# with xdotool: the Alt composition from keypad digits (65 gives A, 256 gives nothing, 300
# gives ","), keypad / and keypad Enter, Home, End, Left, Right, Esc, and characters code
# page 866 lacks (ignored). The window's cells are read back from the console itself by
# console_reader.exe, attached to it.
#   windowed_console_test.sh PROGRAM.exe CONSOLE_READER.exe
set -uo pipefail
program=$1
reader=$2
work=$(mktemp -d)
xvfb_pid=""
console_pid=""
cleanup() {
  [ -n "$console_pid" ] && kill "$console_pid" >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 </dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A prefix and a wine server of this test's own: the session's server took its graphics
# driver from the first program that needed one, and that may have run with no display.
# The copy shares the session prefix's files by hard links; the registry, which wine
# rewrites, is copied.
session_prefix=$WINEPREFIX
export WINEPREFIX="$session_prefix-windowed"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  cp -al "$session_prefix" "$WINEPREFIX"
  for registry in "$session_prefix"/*.reg; do
    rm -f "$WINEPREFIX/${registry##*/}"
    cp "$registry" "$WINEPREFIX/"
  done
fi

# A display of this test's own: the first number no server has taken.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display

wine wineconsole "$program" >"$work/console.log" 2>&1 &
console_pid=$!
window=""
for _ in $(seq 300); do  # 30 s
  window=$(xdotool search --onlyvisible --name 'newton-calc' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { fail "no console window"; exit 1; }
xdotool windowfocus --sync "$window"

screen_file="$work/screen.txt"
windows_screen_file="Z:${screen_file//\//\\}"
read_screen() { rm -f "$screen_file"; wine "$reader" newton-calc.exe "$windows_screen_file" >/dev/null 2>&1; }
# Waits up to 10 s for row ROW (1-based) of the window to read TEXT, and the cursor to be
# at CURSOR ("column,row", 0-based).
expect() {  # row text cursor
  for _ in $(seq 50); do
    read_screen
    if [ "$(sed -n "${1}p" "$screen_file" 2>/dev/null)" == "$2" ] &&
       [ "$(tail -n 1 "$screen_file" 2>/dev/null)" == "cursor=$3" ]; then return 0; fi
    sleep 0.2
  done
  fail "row $1 is not '$2' with the cursor at $3"; cat "$screen_file"; return 1
}
keys() { xdotool key --delay 40 "$@"; }
alt_keypad() { xdotool keydown Alt_L; keys "$@"; xdotool keyup Alt_L; }

expect 2 "     x  =" "10,1"
xdotool type --delay 40 1
alt_keypad KP_6 KP_5          # 65: A
alt_keypad KP_2 KP_5 KP_6     # 256 = 0: nothing
alt_keypad KP_3 KP_0 KP_0     # 300 = 44: ","
keys KP_Divide
xdotool type --delay 40 '€ü7'  # characters code page 866 lacks type nothing
expect 2 "     x  = 1A,/7" "15,1"
keys Escape                   # the whole line rubbed out
expect 2 "     x  =" "10,1"
xdotool type --delay 40 98
keys Home
xdotool type 1                # typing overwrites: 18
keys End Left Right
xdotool type 5
expect 2 "     x  = 185" "13,1"
keys KP_Enter                 # ends the line like Enter
expect 3 " aNach  =" "10,2"
for value in 1 1 0; do xdotool type --delay 40 "$value"; keys Return; done
expect 7 " Для выхода из программы нажмите клавишу Enter" "46,6"
keys Return
for _ in $(seq 100); do kill -0 "$console_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$console_pid" 2>/dev/null && fail "the program did not end after Enter"

[ $failures -eq 0 ] && echo "windowed console: Alt composition, keypad / and Enter, Home, End, Left, Right, Esc"
exit $failures
