#!/usr/bin/env bash
# Times the interpreter benchmarks through basrun and, when they are
# installed, the same programs in Debian's brandy and yabasic, and prints the
# time ratios against brandy (smaller is faster).  The machine is shared, so
# every program runs ROUNDS times in each interpreter, the interpreters taking
# turns, and the best time of each counts.  Single runs of the same build
# differ by up to a half on a loaded machine; the best of 9 varies much
# less, but still by up to a tenth between whole runs.
# Usage: bench/run.sh BUILD_DIR [ROUNDS] [PROGRAM...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-9}
shift $(( $# > 2 ? 2 : $# ))
programs=${*:-forloop sieve gosub array sinsqr goto strings fib}
basrun="$build/basrun"
[ -x "$basrun" ] || { echo "no $basrun: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The GOTO program is 2000 lines long and written by a script.
awk -f "$here/goto.awk" > "$work/goto.bas"
cp "$work/goto.bas" "$work/goto.bbc"

# Wall-clock seconds of one run of a command.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 < /dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# The smaller of two times; "-" stands for no time.
best() {
  if [ "$1" = - ]; then echo "$2"; else awk -v a="$1" -v b="$2" 'BEGIN { print (b < a ? b : a) }'; fi
}

# A / B to two places, or "-" when either is missing.
ratio() {
  if [ "$1" = - ] || [ "$2" = - ]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; fi
}

have_brandy=0; command -v brandy > /dev/null && have_brandy=1
have_yabasic=0; command -v yabasic > /dev/null && have_yabasic=1

source_of() {
  if [ -f "$here/$1" ]; then echo "$here/$1"; elif [ -f "$work/$1" ]; then echo "$work/$1"; fi
}

printf '%-9s %8s %8s %8s %9s %9s\n' program quorvel brandy yabasic q/brandy q/yabasic
for prog in $programs; do
  bas=$(source_of "$prog.bas"); bbc=$(source_of "$prog.bbc"); yab=$(source_of "$prog.yab")
  q=-; b=-; y=-
  for ((r = 0; r < rounds; r++)); do
    q=$(best "$q" "$(seconds "$basrun" "$bas")")
    # brandy draws into an SDL window; the dummy driver keeps it off screen.
    if [ $have_brandy = 1 ] && [ -n "$bbc" ]; then
      b=$(best "$b" "$(SDL_VIDEODRIVER=dummy seconds brandy -quit "$bbc")")
    fi
    if [ $have_yabasic = 1 ] && [ -n "$yab" ]; then
      y=$(best "$y" "$(seconds yabasic "$yab")")
    fi
  done
  printf '%-9s %8s %8s %8s %9s %9s\n' "$prog" "$q" "$b" "$y" "$(ratio "$q" "$b")" "$(ratio "$q" "$y")"
done
