#!/usr/bin/env bash
# The wine session of the Windows tests: `start` makes the private prefix (once) and keeps
# a wine server running for it, so that each test program starts in a few tens of
# milliseconds; `stop` ends that server. Only this prefix's server is touched.
#   wine_session.sh start|stop PREFIX
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY
case $action in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      mkdir -p "$WINEPREFIX"
      wineboot -i >"$WINEPREFIX/../wineboot.log" 2>&1 </dev/null
    fi
    # A server left by the boot or by an earlier run of this prefix gives way to a
    # persistent one.
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -w >/dev/null 2>&1 </dev/null || true
    # The server's output goes to a file: one that held the caller's pipe open would keep
    # the test run waiting for ever.
    wineserver -p >"$WINEPREFIX/../wineserver.log" 2>&1 </dev/null
    # The first program of a session starts the prefix's services, which then live as
    # long as the server: started here, they hold no test's output pipe.
    wine cmd.exe /c exit >>"$WINEPREFIX/../wineserver.log" 2>&1 </dev/null
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 </dev/null || true
    ;;
esac
