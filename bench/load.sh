#!/usr/bin/env bash
# Times LOAD of long programs through basrun: a program of one line, then
# programs of 10 000 and 40 000 lines (numbered and unnumbered lines,
# procedures, labels, strings and comments) that end at once when run.
# Each figure is the best of five interleaved runs; the load time is that
# less the one-line program's, and for a load time that grows with the
# program's length the 40 000-line figure is about four times the other.
# Usage: bench/load.sh BUILD_DIR
set -u
build=${1:-build}
basrun="$build/basrun"
[ -x "$basrun" ] || { echo "no $basrun: build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program of N lines whose first line ends the run.
make_program() {
  awk -v n="$1" 'BEGIN {
    print "END"
    for (i = 1; i < n; i++) {
      k = i % 8
      if (k == 0) printf "%d A%d=A%d+%d*2.5:B$=\"line %d\\x09\"\n", 100000 + i, i % 50, i % 50, i, i
      else if (k == 1) printf "IF A>%d THEN PRINT \"big\";A ELSE GOSUB &L%d\n", i, i
      else if (k == 2) printf "FOR I=1 TO %d:X=X+SIN(I)/3:NEXT\n", i
      else if (k == 3) printf "PRINT A,B$;LEFT$(B$,3)  '"'"' note %d\n", i
      else if (k == 4) printf "PROC P%d(A,B$)\n", i
      else if (k == 5) printf "&L%d X=FN P%d(2,\"x\")+$%X\n", i, i - 1, i
      else if (k == 6) printf "  REM comment %d\n", i
      else printf "RETURN A\n"
    }
  }' > "$work/p$1.bas"
}

seconds() {
  local start end
  start=$(date +%s.%N)
  "$basrun" "$1" > /dev/null 2>&1 < /dev/null
  end=$(date +%s.%N)
  echo "$start $end" | awk '{ printf "%.4f", $2 - $1 }'
}

sizes="1 10000 40000"
for n in $sizes; do make_program "$n"; done
declare -A best
for run in 1 2 3 4 5; do
  for n in $sizes; do
    t=$(seconds "$work/p$n.bas")
    if [ -z "${best[$n]:-}" ] || awk -v a="$t" -v b="${best[$n]}" 'BEGIN { exit !(a < b) }'; then
      best[$n]=$t
    fi
  done
done
base=${best[1]}
printf '%-8s %10s %10s %10s\n' lines bytes total load
for n in $sizes; do
  bytes=$(wc -c < "$work/p$n.bas")
  load=$(awk -v a="${best[$n]}" -v b="$base" 'BEGIN { printf "%.4f", a - b }')
  printf '%-8s %10s %10s %10s\n' "$n" "$bytes" "${best[$n]}" "$load"
done
awk -v a="${best[40000]}" -v b="${best[10000]}" -v c="$base" \
  'BEGIN { d = b - c; printf "40000/10000 load time ratio: %.1f\n", (d > 0 ? (a - c) / d : 0) }'
