#!/usr/bin/env bash
# Runs every golden program NAME.bas through basrun (NAME.in, when present,
# is its standard input) and compares the output with NAME.out.
set -u
basrun=$1
dir=$2
failed=0
count=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bas in "$dir"/*.bas; do
  name=$(basename "$bas" .bas)
  input=/dev/null
  [ -e "$dir/$name.in" ] && input="$dir/$name.in"
  # Programs run in a scratch directory so that the files they write vanish.
  (cd "$work" && "$basrun" "$bas" < "$input") > "$work/$name.actual" 2>&1
  count=$((count + 1))
  if ! diff -u "$dir/$name.out" "$work/$name.actual" > "$work/$name.diff"; then
    echo "FAIL: $name"
    cat "$work/$name.diff"
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) of $count golden programs passed"
[ "$failed" -eq 0 ]
