#!/usr/bin/env bash
# newton-calc.exe on wine's terminal console, in tmux: the example run's screen with its
# Cyrillic texts, wrap and scroll in a 20×6 window, where the report begins, exit codes,
# typed Cyrillic echoed, Ctrl+C.
#   terminal_console_test.sh PROGRAM.exe
set -uo pipefail
program=$1
# One tmux server per session, on a socket of this test's own.
sessions=0
socket=""
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
stop() { [ -n "$socket" ] && tmux_ kill-server >/dev/null 2>&1; }
trap stop EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the program in a fresh session of the given size; the pane stays open after it.
start() {  # columns rows
  stop
  sessions=$((sessions + 1))
  socket="windows-terminal-$$-$sessions"
  tmux_ new-session -d -x "$1" -y "$2" \
    "env LANG=C.UTF-8 wine '$program'; echo \"exit=\$?\"; sleep 600"
}
screen() { tmux_ capture-pane -p 2>/dev/null; }
# Runs the command every 0.1 s until it succeeds, for up to 30 s.
within_30s() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
shows() { screen | grep -qF -- "$1"; }
# Waits for the screen to contain the text.
wait_for() {
  within_30s shows "$1" || { fail "screen never showed '$1'"; screen; return 1; }
}
# Wine's console writes the first prompt before it turns the terminal's own echo off: a key
# typed in between is echoed twice. Waits for the pane's terminal to stop echoing.
echo_is_off() { stty -F "$1" -a 2>/dev/null | grep -qw -- '-echo'; }
wait_for_no_echo() {
  within_30s echo_is_off "$(tmux_ display -p '#{pane_tty}')" || { fail "the terminal kept echoing"; return 1; }
}
# Types a line once the prompt is shown.
answer() {  # prompt text
  wait_for "$1" && wait_for_no_echo && tmux_ send-keys -l "$2" && tmux_ send-keys Enter
}
expect_screen() {  # expected rows, as one text
  local actual
  actual=$(screen | sed -e 's/[[:space:]]*$//')
  [ "$actual" == "$1" ] || { fail "screen differs"; diff <(echo "$1") <(echo "$actual"); }
}

# The example run, 80×24: the window is cleared, then the whole dialogue.
start 80 24
answer "     x  =" 1
answer " aNach  =" 1
answer " da_shag=" 0.5
answer " аN=" 3
wait_for "клавишу Enter"
expect_screen "Введите следующие значения:
     x  = 1
 aNach  = 1
 da_shag= 0.5
 аN= 3
Результат вычисления по Ньютону: b= 1.31597377779629E+000
a= 1.00000000000000E+000   y= 2.32249570159024E+000
a= 1.50000000000000E+000   y= 2.82249570159024E+000
a= 2.00000000000000E+000   y= 3.32249570159024E+000
 Для выхода из программы нажмите клавишу Enter"
[ "$(tmux_ display -p '#{cursor_x},#{cursor_y}')" == "46,9" ] || fail "cursor not after the closing prompt"
tmux_ send-keys Enter
wait_for "exit=0"

# 20×6: every long line wraps at the last column, the window scrolls up.
start 20 6
answer "x  =" 1
answer "aNach  =" 1
answer "da_shag=" 0.5
answer "аN=" 2
wait_for " Enter"
expect_screen "a= 1.50000000000000E
+000   y= 2.82249570
159024E+000
 Для выхода из прогр
аммы нажмите клавишу
 Enter"
[ "$(tmux_ display -p '#{cursor_x},#{cursor_y}')" == "6,5" ] || fail "cursor not after the wrapped prompt"
tmux_ send-keys Enter
wait_for "exit=0"

# A malformed number: the report begins at the left edge of the row below the echo.
start 40 10
answer "     x  =" 1
answer " aNach  =" abc
wait_for "exit=106"
report=$(screen | sed -n '3,6p')
line="Runtime error 106 at \\\$[0-9A-F]{8}"
location='  \$[0-9A-F]{8}'
grep -qE "^ aNach  = abc$" <<<"$(sed -n 1p <<<"$report")" &&
  grep -qE "^$line$" <<<"$(sed -n 2p <<<"$report")" &&
  grep -qE "^$location$" <<<"$(sed -n 3p <<<"$report")" &&
  grep -qE "^$location$" <<<"$(sed -n 4p <<<"$report")" ||
  { fail "report not at the left edge below the echoed input"; screen; }

# Typed Cyrillic letters are echoed as themselves; Ctrl+C has the platform's default
# effect (no handler is installed): the run ends there, without a report.
start 40 10
answer "     x  =" 1
wait_for " aNach  =" && tmux_ send-keys -l "абвЖ"
wait_for " aNach  = абвЖ"
tmux_ send-keys C-c
wait_for "exit="
screen | grep -q "Runtime error" && fail "Ctrl+C gave a report"

[ $failures -eq 0 ] && echo "terminal console: example run, wrap and scroll, report position, exit codes, Cyrillic typed, Ctrl+C"
exit $failures
