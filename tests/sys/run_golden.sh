#!/usr/bin/env bash
# Runs every golden program NAME.bas through basrun in a fresh root
# directory and compares standard output and error with NAME.out.  The root
# gets the help files of the checkout in sys/help, unless a folder NAME.root
# exists: then the root is a copy of that folder.  A stand-in story player
# "frotz" that prints its arguments is first on PATH, and QV_GOLDEN_VAR is
# set to "golden value".  With UPDATE=1 the outputs become the new NAME.out.
set -u
basrun=$(realpath "$1")
dir=$(realpath "$2")
help=$(realpath "$3")
failed=0
count=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
cat > "$scratch/bin/frotz" <<'SH'
#!/bin/sh
printf 'frotz got %d argument(s): [%s]\n' "$#" "$1"
SH
chmod +x "$scratch/bin/frotz"
for bas in "$dir"/*.bas; do
  name=$(basename "$bas" .bas)
  work="$scratch/$name"
  if [ -d "$dir/$name.root" ]; then
    cp -r "$dir/$name.root" "$work"
  else
    mkdir -p "$work/sys"
    cp -r "$help" "$work/sys/help"
  fi
  input=/dev/null
  [ -e "$dir/$name.in" ] && input="$dir/$name.in"
  (cd "$work" && PATH="$scratch/bin:$PATH" QV_GOLDEN_VAR="golden value" \
     QUORVEL_ROOT="$work" "$basrun" "$bas" < "$input") > "$scratch/$name.actual" 2>&1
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
