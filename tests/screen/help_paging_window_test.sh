#!/usr/bin/env bash
# HELP in a real window under Xvfb: the list of commands stops at the
# pager's prompt after a screenful and goes on at a key; the statement after
# HELP runs only when the list is done, and later output is not paged.
#   help_paging_window_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW [GRAB.xwd]
# With GRAB the window at the first prompt is kept there for a look.
set -euo pipefail
quorvel=$1 src=$2 close_window=$3 grab=${4:-}
source "$src/tests/screen/window_session.sh"

start_window
xdotool windowfocus --sync "$win"
xdotool type --delay 40 'HELP : SPRINT "LISTED"'
xdotool key Return
# The list is longer than the screen: HELP waits at the prompt.
sleep 3
grep -qx 'LISTED' "$root/out" && fail "HELP did not stop at a pager prompt"
[ -n "$grab" ] && xwd -silent -id "$win" > "$grab"
keys=0
while ! grep -qx 'LISTED' "$root/out"; do
  [ "$keys" -lt 20 ] || fail "HELP still waits after $keys keys"
  xdotool key space
  keys=$((keys + 1))
  wait_for 2 grep -qx 'LISTED' "$root/out" || true
done
echo "the list went on after $keys keys"
# Paging is off again: two hundred lines of the program's own output scroll
# through without a prompt.
xdotool type --delay 20 'FOR I = 1 TO 200 : PRINT I : NEXT : SPRINT "COUNTED"'
xdotool key Return
wait_for 10 grep -qx 'COUNTED' "$root/out" || fail "output after HELP was paged"
close_window_and_wait
echo "help paging test passed"
