#!/usr/bin/env bash
# The program as a desktop program, each case with an X server of its own:
# - without a display it says why on standard error and ends with status 1;
# - when the X server goes away it ends, its user files closed with their
#   data on disk;
# - at an idle prompt the cursor still blinks in the window;
# - SIGTERM and SIGINT end it at the prompt, while a program runs, while a
#   sound plays and while a module's picture is shown, closing user files.
# The bounds are generous: these check that the process ends, not how fast.
#   desktop_test.sh QUORVEL SOURCE_DIR [ROM_DIR]
# With ROM_DIR (the test ROMs of the emulator module) the module case runs.
set -uo pipefail
quorvel=$1 src=$2 roms=${3:-}
work=$(mktemp -d)
xpid=""
qpid=""
cleanup() {
  [ -n "$qpid" ] && kill -KILL "$qpid" 2> /dev/null
  [ -n "$xpid" ] && kill -KILL "$xpid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
root="$work/root"
mkdir -p "$root"
cp -r "$src/sys" "$root/sys"
bash "$src/tools/prepare-root.sh" "$root" > /dev/null
[ -n "$roms" ] && cp "$roms/render.nes" "$root/" 2> /dev/null

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$work/out" 2> /dev/null
  failures=$((failures + 1))
}

# Polls every 50 ms for up to $1 seconds until the command succeeds.
wait_for() {
  local n=$(( $1 * 20 )); shift
  for _ in $(seq 1 "$n"); do "$@" && return 0; sleep 0.05; done
  return 1
}
ended() { ! kill -0 "$qpid" 2> /dev/null; }

start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
  xpid=$!
  wait_for 10 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
}

stop_x() {
  kill -KILL "$xpid" 2> /dev/null
  wait "$xpid" 2> /dev/null
  xpid=""
}

# Starts the program with autoexec.bas as given; it is in the state under
# test once the program has printed "ready" through SPRINT.
start_program() {
  printf '%s\n' "$1" > "$root/autoexec.bas"
  rm -f "$root/kept.txt"
  SDL_AUDIODRIVER=dummy "$quorvel" -r "$root" > "$work/out" 2> "$work/err" &
  qpid=$!
  wait_for 30 grep -qx ready "$work/out"
}

# Sets status to that of the ended program and checks the file it wrote.
finish() {  # case name
  status=0
  wait "$qpid" 2> /dev/null || status=$?
  qpid=""
  [ "$(cat "$root/kept.txt" 2> /dev/null)" = kept ] ||
    fail "$1: the user file lost its data"
}

open_file='OPEN "kept.txt" FOR OUTPUT AS 1
PRINT #1, "kept"'

# 1. No display at all.
unset DISPLAY
start=$(date +%s%N)
env -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$quorvel" -r "$root" > "$work/out" 2> "$work/err" &
qpid=$!
if ! wait_for 2 ended; then
  fail "without a display the program still runs after 2 s"
  kill -KILL "$qpid"
fi
status=0
wait "$qpid" 2> /dev/null || status=$?
qpid=""
[ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
grep -q 'Cannot initialize SDL video: .*not available' "$work/err" ||
  fail "without a display no cause on standard error: $(cat "$work/err")"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "the message is not one line: $(cat "$work/err")"

# 2. The X server goes away under a running program and under the prompt.
for program in "$open_file
SPRINT \"ready\"
10 GOTO 10" "$open_file
SPRINT \"ready\""; do
  start_x
  start_program "$program" || fail "display lost: the program did not start"
  sleep 0.3
  stop_x
  wait_for 2 ended || fail "the program still runs 2 s after its X server went away"
  kill -KILL "$qpid" 2> /dev/null
  finish "display lost"
  [ "$status" -ne 0 ] || fail "losing the display ended the program with status 0"
  grep -q 'connection to the display was lost' "$work/err" ||
    fail "losing the display gave no message: $(cat "$work/err")"
done

# 3. An idle prompt still shows the blinking cursor: frames are presented
# when the picture changes, though not when it stays the same.
start_x
# The frame counter, VSYNC and FRAME keep their 60 per second meanwhile.
start_program 'F=FRAME: WAIT 2000: A=FRAME-F
F=FRAME: T=TICK: FOR I=1 TO 60: VSYNC: NEXT
SPRINT "frames "; A; " "; FRAME-F; " "; TICK-T
SPRINT "ready"' || fail "blink: the program did not start"
read -r _ waited vsynced ms < <(grep '^frames' "$work/out" | tr -s ' ')
[ "${waited:-0}" -ge 100 ] && [ "$waited" -le 140 ] ||
  fail "FRAME counted ${waited:-nothing} frames in 2 s, not about 120"
[ "${vsynced:-0}" -ge 60 ] && [ "${ms:-0}" -ge 800 ] && [ "$ms" -le 1500 ] ||
  fail "60 VSYNCs took ${ms:-?} ms and ${vsynced:-?} frames, not about 1 s"
sleep 1.5
for i in $(seq 12); do xwd -root -silent | md5sum; sleep 0.2; done | sort -u > "$work/pictures"
[ "$(wc -l < "$work/pictures")" -ge 2 ] || fail "the window shows no blinking cursor"
kill -KILL "$qpid"
wait "$qpid" 2> /dev/null
qpid=""
stop_x

# 4. SIGTERM and SIGINT in each state.
states=(
  "at the prompt|$open_file
SPRINT \"ready\""
  "in a running program|$open_file
SPRINT \"ready\"
10 GOTO 10"
  "in INPUT|$open_file
SPRINT \"ready\"
INPUT A\$"
  "while a sound plays|$open_file
PLAY \"T60 L1 CDEFGAB\"
SPRINT \"ready\""
)
if [ -n "$roms" ]; then
  states+=("while a module's picture is shown|#REQUIRE \"kivo\"
$open_file
KIVOLOAD \"render.nes\"
KIVULATE
SPRINT \"ready\"
10 KIVULATE : GOTO 10")
fi
start_x
for signal in TERM INT; do
  for entry in "${states[@]}"; do
    name="SIG$signal ${entry%%|*}"
    if ! start_program "${entry#*|}"; then
      fail "$name: the program did not get ready"
      kill -KILL "$qpid" 2> /dev/null
      qpid=""
      continue
    fi
    sleep 0.3
    kill -"$signal" "$qpid"
    wait_for 1 ended || fail "$name: the program still runs 1 s after the signal"
    kill -KILL "$qpid" 2> /dev/null
    finish "$name"
  done
done
stop_x

[ "$failures" -eq 0 ] || exit 1
echo "desktop test passed"
