#!/usr/bin/env bash
# Times three programs through basrun and, when they are installed, the same
# programs in Debian's brandy and yabasic.  Usage: bench/run.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
basrun="$build/basrun"
[ -x "$basrun" ] || { echo "no $basrun: build first" >&2; exit 1; }

# Wall-clock seconds of one run of a command.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 < /dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}

have_brandy=0; command -v brandy > /dev/null && have_brandy=1
have_yabasic=0; command -v yabasic > /dev/null && have_yabasic=1

printf '%-10s %10s %10s %10s\n' program quorvel brandy yabasic
for prog in forloop sieve array; do
  q=$(seconds "$basrun" "$here/$prog.bas")
  b=-; y=-
  # brandy draws into an SDL window; the dummy driver keeps it off screen.
  [ $have_brandy = 1 ] && b=$(SDL_VIDEODRIVER=dummy seconds brandy -quit "$here/$prog.bbc")
  [ $have_yabasic = 1 ] && y=$(seconds yabasic "$here/$prog.yab")
  printf '%-10s %10s %10s %10s\n' "$prog" "$q" "$b" "$y"
done
