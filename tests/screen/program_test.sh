#!/usr/bin/env bash
# The whole program in a real window under Xvfb: the start-up screen and OK
# appear, typed BASIC runs, print screen writes the window's picture and
# closing the window ends the process with status 0.
#   program_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW PYTHON [WxH]
# With WxH the window is opened at that size (-s), so the picture is checked
# at another whole-number scale and placement.
set -euo pipefail
quorvel=$1 src=$2 close_window=$3 python=$4 size=${5:-}
source "$src/tests/screen/window_session.sh"

start_window ${size:+-s "$size"}
xdotool windowfocus --sync "$win"
xdotool type --delay 40 '10 SPRINT 6*7'
xdotool key Return
xdotool type --delay 40 'RUN'
xdotool key Return
wait_for 10 grep -qx '42' "$root/out" || fail "SPRINT 6*7 did not print 42"
sleep 0.5
xdotool key Print
wait_for 10 test -s "$root/screen_0000.png" || fail "print screen wrote no screen_0000.png"
sleep 0.5
xwd -silent -id "$win" > "$root/window.xwd"
"$python" "$src/tests/screen/check_screenshot.py" "$root/screen_0000.png" "$root/window.xwd" ||
  fail "screenshot"
close_window_and_wait
echo "program test passed"
