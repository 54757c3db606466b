#!/usr/bin/env bash
# Ctrl-C typed into the real window under Xvfb while a program LOADs a file
# of a million lines: the LOAD fails with Break at its statement, where ON
# ERROR traps it, so the handler of the old program runs; SPRINT reports it
# on standard output.
#   load_break_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW
set -euo pipefail
quorvel=$1 src=$2 close_window=$3
source "$src/tests/screen/window_session.sh"

awk 'BEGIN { for (i = 0; i < 1000000; i++) print "A=A+1"; print "SPRINT \"LOADED\"" }' > "$root/big.bas"
type_line() {
  xdotool type --delay 30 "$1"
  xdotool key Return
}

start_window
xdotool windowfocus --sync "$win"
type_line '10 ON ERROR GOTO 100:SPRINT "LOADING":LOAD "big.bas"'
type_line '100 SPRINT "BROKE";RET(0):END'
type_line 'RUN'
wait_for 10 grep -qx 'LOADING' "$root/out" || fail "the program did not start"
xdotool key ctrl+c
wait_for 20 grep -qx 'BROKE27' "$root/out" || fail "Ctrl-C did not stop the LOAD with Break"
grep -qx 'LOADED' "$root/out" && fail "the file was loaded"
close_window_and_wait
echo "load break test passed"
