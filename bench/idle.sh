#!/usr/bin/env bash
# What an idle Quorvel costs: the whole program in a window under Xvfb, its
# CPU time over 10 seconds (all threads, from /proc/PID/stat) as a percentage
# of one core, at the OK prompt, in a program waiting in INPUT and in a key
# loop with WAIT. The goal is 3 % or less in each state.
#   bench/idle.sh [build directory] [seconds]
set -euo pipefail
build=${1:-build} seconds=${2:-10}
src=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QV_IDLE_BENCH_INNER:-}" ]; then
  command -v xvfb-run > /dev/null || { echo "idle: skipped, no xvfb-run"; exit 0; }
  cmake --build "$build" -j4 --target quorvel > /dev/null
  build=$(cd "$build" && pwd)
  QV_IDLE_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$build" "$seconds"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$src/sys" "$root/sys"
bash "$src/tools/prepare-root.sh" "$root" > /dev/null
hz=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

measure() {  # name, program for autoexec.bas ("" for the prompt)
  local name=$1 program=$2 pid t0 t1
  rm -f "$root/autoexec.bas"
  [ -z "$program" ] || printf '%s\n' "$program" > "$root/autoexec.bas"
  SDL_AUDIODRIVER=dummy "$build/quorvel" -r "$root" > "$root/out" 2>&1 &
  pid=$!
  # Start-up (one second of busy waiting, the start screen) is not idle time.
  for _ in $(seq 100); do grep -q '^newmode' "$root/out" && break; sleep 0.1; done
  sleep 3
  t0=$(ticks "$pid")
  sleep "$seconds"
  t1=$(ticks "$pid")
  kill -KILL "$pid"
  wait "$pid" 2> /dev/null || true
  awk -v n="$name" -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle %-24s %5.1f %% of one core\n", n, 100 * d / hz / s }'
}

measure "OK prompt" ""
measure "INPUT" 'INPUT "Name";N$'
measure "key loop with WAIT 10" '10 K$=INKEY$: WAIT 10: GOTO 10'
echo "goal: 3 % or less in each state"
