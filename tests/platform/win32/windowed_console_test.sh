#!/usr/bin/env bash
# newton-calc.exe in wine's windowed console (wineconsole) on a virtual X display, typed at
# with xdotool: the Alt composition from keypad digits (65 gives A, 256 gives nothing, 300
# gives ","), keypad / and keypad Enter, Home, End, Left, Right, Esc, and characters code
# page 866 lacks (ignored); a report in a window of its own waiting for a key, and one run
# from cmd not waiting; the screen buffer made smaller during the run. The window's cells
# are read back from the console itself by console_reader.exe, attached to it.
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

# Opens a console window of its own for the command, as Explorer or `start` does.
open_console() {  # command...
  wine wineconsole "$@" >"$work/console.log" 2>&1 &
  console_pid=$!
  window=""
  for _ in $(seq 300); do  # 30 s
    window=$(xdotool search --onlyvisible --name 'newton-calc|cmd' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "no console window"; exit 1; }
  xdotool windowfocus --sync "$window"
}
# Waits up to 10 s for the console's process to end; its exit code in $exit_code.
expect_end() {  # what
  for _ in $(seq 100); do kill -0 "$console_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$console_pid" 2>/dev/null; then fail "the program did not end $1"; return 1; fi
  wait "$console_pid"
  exit_code=$?
  console_pid=""
}

screen_file="$work/screen.txt"
windows_screen_file="Z:${screen_file//\//\\}"
# With a size (COLUMNSxROWS) the buffer is only made that small; with "buffer" its rows
# are read instead of the window's.
read_screen() {  # [size | buffer]
  rm -f "$screen_file"
  wine "$reader" newton-calc.exe "$windows_screen_file" "$@" >/dev/null 2>&1
}
# Waits up to 10 s for row ROW (1-based) of the window to match PATTERN (a glob), and the
# cursor to be at CURSOR ("column,row", 0-based).
expect() {  # row pattern cursor
  for _ in $(seq 50); do
    read_screen
    # shellcheck disable=SC2053
    if [[ "$(sed -n "${1}p" "$screen_file" 2>/dev/null)" == $2 ]] &&
       [ "$(tail -n 1 "$screen_file" 2>/dev/null)" == "cursor=$3" ]; then return 0; fi
    sleep 0.2
  done
  fail "row $1 is not '$2' with the cursor at $3"; cat "$screen_file"; return 1
}
keys() { xdotool key --delay 40 "$@"; }
alt_keypad() { xdotool keydown Alt_L; keys "$@"; xdotool keyup Alt_L; }

open_console "$program"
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
expect_end "after Enter" && [ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Enter"

# A report in a window of its own stays until a key is pressed: the exit code is the
# error's, and nothing is added to the screen.
open_console "$program"
expect 2 "     x  =" "10,1"
xdotool type --delay 40 abc
keys Return
sleep 2  # the console is the program's alone meanwhile (the reader attaches to it)
kill -0 "$console_pid" 2>/dev/null || fail "the window closed with the report"
expect 3 'Runtime error 106 at $00??????' "0,6"
[ "$(sed -n '6,$p' "$screen_file" | tr -d '\n')" == "cursor=0,6" ] || fail "rows after the report"
sleep 1
kill -0 "$console_pid" 2>/dev/null || fail "the window closed before a key was pressed"
keys space
expect_end "after a key" && { [ "$exit_code" -eq 106 ] || fail "exit code $exit_code, not 106"; }

# Run from cmd, the console is not the program's alone: it ends right after the report.
open_console cmd /c "$(winepath -w "$program" 2>/dev/null)"
expect 2 "     x  =" "10,1"
xdotool type --delay 40 abc
keys Return
expect_end "after the report, run from cmd" &&
  { [ "$exit_code" -eq 106 ] || fail "exit code $exit_code from cmd, not 106"; }

# The screen buffer made smaller after the second answer, then smaller again: the rest of
# the dialogue is written at the start-up size, each line whole on its own row. (The
# prompt below the 30x3 buffer the console itself drops with the rows it cuts off; the
# echo goes on after it.)
open_console "$program"
expect 2 "     x  =" "10,1"
for value in 1 1; do xdotool type --delay 40 "$value"; keys Return; done
expect 4 " da_shag=" "10,3"
read_screen 40x10 || fail "the buffer was not made 40x10"
xdotool type --delay 40 0.5
keys Return
read_screen 30x3 || fail "the buffer was not made 30x3"
xdotool type --delay 40 3
keys Return
sleep 1
read_screen buffer
sed -n 5,10p "$screen_file" >"$work/rows.txt"
diff - "$work/rows.txt" <<'ROWS' || fail "the rows after the buffer shrank"
     3
Результат вычисления по Ньютону: b= 1.31597377779629E+000
a= 1.00000000000000E+000   y= 2.32249570159024E+000
a= 1.50000000000000E+000   y= 2.82249570159024E+000
a= 2.00000000000000E+000   y= 3.32249570159024E+000
 Для выхода из программы нажмите клавишу Enter
ROWS
keys Return
expect_end "after Enter"

[ $failures -eq 0 ] && echo "windowed console: Alt composition, keypad / and Enter, Home, End, Left, Right, Esc; a report waits for a key; a shrunk buffer"
exit $failures
