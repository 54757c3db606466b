#!/usr/bin/env bash
# The whole program in a real window under Xvfb: the start-up screen and OK
# appear, typed BASIC runs, print screen writes the window's picture and
# closing the window ends the process with status 0.
#   program_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW PYTHON [WxH]
# With WxH the window is opened at that size (-s), so the picture is checked
# at another whole-number scale and placement.
set -euo pipefail
quorvel=$1 src=$2 close_window=$3 python=$4 size=${5:-}
if [ -z "${QV_PROGRAM_TEST_INNER:-}" ]; then
  QV_PROGRAM_TEST_INNER=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$src/sys" "$root/sys"
bash "$src/tools/prepare-root.sh" "$root"

fail() { echo "FAIL: $*"; echo "--- program output:"; cat "$root/out"; exit 1; }
wait_for() {  # seconds, test command...
  local n=$(( $1 * 20 )); shift
  for _ in $(seq 1 "$n"); do "$@" && return 0; sleep 0.05; done
  return 1
}

SDL_AUDIODRIVER=dummy "$quorvel" ${size:+-s "$size"} -r "$root" > "$root/out" 2>&1 &
pid=$!
win=$(xdotool search --sync --name '^Quorvel$' | head -n 1)
# The start-up screen is up once the window has been drawn for a while.
wait_for 10 grep -q '^newmode' "$root/out" || fail "no screen mode"
sleep 2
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
"$close_window" "$win"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "closing the window ended the process with status $status"
echo "program test passed"
