#!/usr/bin/env bash
# HELP in a real window under Xvfb: the list of commands stops at the
# pager's prompt after a screenful and goes on at a key; the statement after
# HELP runs only when the list is done.
#   help_paging_window_test.sh QUORVEL SOURCE_DIR CLOSE_WINDOW [GRAB.xwd]
# With GRAB the window at the first prompt is kept there for a look.
set -euo pipefail
quorvel=$1 src=$2 close_window=$3 grab=${4:-}
if [ -z "${QV_HELP_PAGING_INNER:-}" ]; then
  QV_HELP_PAGING_INNER=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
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

SDL_AUDIODRIVER=dummy "$quorvel" -r "$root" > "$root/out" 2>&1 &
pid=$!
win=$(xdotool search --sync --name '^Quorvel$' | head -n 1)
wait_for 10 grep -q '^newmode' "$root/out" || fail "no screen mode"
sleep 2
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
# Paging is off again: a long listing of the program's own output scrolls
# through without a prompt.
xdotool type --delay 20 'FOR I = 1 TO 200 : PRINT I : NEXT : SPRINT "COUNTED"'
xdotool key Return
wait_for 10 grep -qx 'COUNTED' "$root/out" || fail "output after HELP was paged"
"$close_window" "$win"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "closing the window ended the process with status $status"
echo "help paging test passed"
