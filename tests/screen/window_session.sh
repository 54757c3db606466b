# Shared by the tests that run the whole program in a real window: sourced
# with $quorvel, $src and $close_window set, from a script that takes its
# arguments as it was started.  Re-runs that script under Xvfb, lays out a
# fresh root directory in $root, and gives fail, wait_for, start_window
# (sets $pid and $win) and close_window_and_wait.
if [ -z "${QV_WINDOW_TEST_INNER:-}" ]; then
  QV_WINDOW_TEST_INNER=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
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

# Starts the program with the given options; returns once the start-up
# screen has been drawn for a while.
start_window() {
  SDL_AUDIODRIVER=dummy "$quorvel" "$@" -r "$root" > "$root/out" 2>&1 &
  pid=$!
  win=$(xdotool search --sync --name '^Quorvel$' | head -n 1)
  wait_for 10 grep -q '^newmode' "$root/out" || fail "no screen mode"
  sleep 2
}

close_window_and_wait() {
  "$close_window" "$win"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "closing the window ended the process with status $status"
}
