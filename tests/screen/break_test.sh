#!/usr/bin/env bash
# Ctrl-C typed into the real window under Xvfb against programs that trap
# Break with ON ERROR GOTO.  A handler that loops back into the program is
# left by the next Ctrl-C, with CONT possible; a handler that resumes takes
# Breaks a few seconds apart, and two Ctrl-C in quick succession stop it.
# SPRINT reports each step on standard output.
#   break_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW
set -euo pipefail
quorvel=$1 src=$2 close_window=$3
source "$src/tests/screen/window_session.sh"

caught() { test "$(grep -cx CAUGHT "$root/out" || true)" -eq "$1"; }
type_line() {
  xdotool type --delay 30 "$1"
  xdotool key Return
}

start_window
xdotool windowfocus --sync "$win"

# The handler is line 10 itself: every trapped Break runs into the loop
# of line 30 again.
type_line '10 ON ERROR GOTO 10'
type_line '20 N=N+1:SPRINT "PASS";N'
type_line '30 M=M+1:GOTO 30'
type_line 'RUN'
wait_for 10 grep -qx 'PASS1' "$root/out" || fail "the program did not start"
sleep 0.5
xdotool key ctrl+c
wait_for 10 grep -qx 'PASS2' "$root/out" || fail "the first Break was not trapped"
sleep 2
xdotool key ctrl+c
sleep 1
type_line 'SPRINT "STOPPED";N'
wait_for 10 grep -qx 'STOPPED2' "$root/out" || fail "Ctrl-C inside the handler did not stop the program"
# CONT goes on in the loop of line 30, and Ctrl-C stops it again.
type_line 'X=M'
type_line 'CONT'
sleep 1
xdotool key ctrl+c
sleep 1
type_line 'SPRINT "CONTINUED";SGN(M-X);N'
wait_for 10 grep -qx 'CONTINUED12' "$root/out" || fail "CONT did not go on or Ctrl-C did not stop it"

# A handler that resumes: Breaks two seconds apart are each trapped and the
# program goes on; two in quick succession stop it.  RESUME goes on behind
# the statement before which the Break came: line 30 takes the loop up
# again.
type_line 'NEW'
type_line '10 ON ERROR GOTO 100:SPRINT "RUNNING"'
type_line '20 GOTO 20'
type_line '30 GOTO 20'
type_line '100 SPRINT "CAUGHT":ON ERROR GOTO 100:RESUME'
type_line 'RUN'
wait_for 10 grep -qx 'RUNNING' "$root/out" || fail "the second program did not start"
sleep 0.5
xdotool key ctrl+c
wait_for 10 caught 1 || fail "the first Break was not trapped"
sleep 2
xdotool key ctrl+c
wait_for 10 caught 2 || fail "a Break two seconds after a resumed one was not trapped"
sleep 2
xdotool key ctrl+c
sleep 0.3
xdotool key ctrl+c
wait_for 10 caught 3 || fail "the first of two quick Ctrl-C was not trapped"
sleep 1
type_line 'SPRINT "HALTED"'
wait_for 10 grep -qx 'HALTED' "$root/out" || fail "two quick Ctrl-C did not stop the program"
caught 3 || fail "the second of two quick Ctrl-C was trapped"

close_window_and_wait
echo "break test passed"
