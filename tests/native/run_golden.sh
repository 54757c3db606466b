#!/usr/bin/env bash
# Runs every golden program NAME.bas of a directory through basrun and
# compares its output with NAME.out. Each program runs in a scratch copy of
# the directory (so that the C sources and programs beside it are found by
# their plain names, and what it writes vanishes), with the checkout as the
# root directory. The debugger hint lines that linking writes name addresses,
# so they are left out. The C sources of ../c and the files of an optional
# fourth directory (the test ROMs) are copied beside them.
set -u
basrun=$1
dir=$2
root=$3
extra=${4:-}
failed=0
count=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bas in "$dir"/*.bas; do
  name=$(basename "$bas" .bas)
  [ -e "$dir/$name.out" ] || continue
  run="$work/run_$name"
  mkdir -p "$run"
  cp -r "$dir"/. "$run"/
  cp "$dir"/../c/*.c "$run"/ 2>/dev/null
  [ -n "$extra" ] && [ -d "$extra" ] && cp "$extra"/*.nes "$run"/ 2>/dev/null
  (cd "$run" && QUORVEL_ROOT="$root" "$basrun" "$name.bas" < /dev/null) 2>&1 \
    | grep -v '^add-symbol-file-all ' > "$work/$name.actual"
  count=$((count + 1))
  if ! diff -u "$dir/$name.out" "$work/$name.actual" > "$work/$name.diff"; then
    echo "FAIL: $name"
    cat "$work/$name.diff"
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) of $count golden programs passed"
[ "$failed" -eq 0 ]
