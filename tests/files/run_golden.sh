#!/usr/bin/env bash
# Runs every golden program NAME.bas through basrun in a fresh directory of
# its own, which is also the root of the settings (NAME.in, when present, is
# its standard input).  The expected NAME.out holds the screen, then every
# file the program left behind, each after a line "--- name".  With
# UPDATE=1 in the environment the outputs are written as the new NAME.out.
set -u
basrun=$1
dir=$2
failed=0
count=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for bas in "$dir"/*.bas; do
  name=$(basename "$bas" .bas)
  input=/dev/null
  [ -e "$dir/$name.in" ] && input="$dir/$name.in"
  work="$scratch/$name"
  mkdir "$work"
  {
    (cd "$work" && QUORVEL_ROOT="$work" "$basrun" "$bas" < "$input") 2>&1
    (cd "$work" && find . -type f | LC_ALL=C sort) | while read -r f; do
      echo "--- ${f#./}"
      cat "$work/$f"
      [ -n "$(tail -c1 "$work/$f")" ] && echo "[no line end]"
    done
  } > "$scratch/$name.actual"
  count=$((count + 1))
  if [ "${UPDATE:-}" = 1 ]; then cp "$scratch/$name.actual" "$dir/$name.out"; fi
  if ! diff -u "$dir/$name.out" "$scratch/$name.actual" > "$scratch/$name.diff"; then
    echo "FAIL: $name"
    cat "$scratch/$name.diff"
    failed=$((failed + 1))
  fi
done
echo "$((count - failed)) of $count golden programs passed"
[ "$failed" -eq 0 ]
