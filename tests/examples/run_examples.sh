#!/usr/bin/env bash
# Runs every example program through basrun, each in a scratch copy of the
# examples folder (so that the files beside it are found by their plain
# names and what it writes vanishes), and fails when one ends with an error
# report, hangs, or leaves files behind. NAME.in beside this script, when
# present, is the program's standard input.
#   run_examples.sh BASRUN EXAMPLES_DIR ROOT INPUT_DIR
set -u
basrun=$(realpath "$1") examples=$(realpath "$2") root=$(realpath "$3") inputs=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -e "$examples/kivodemo.nes" ] || { echo "FAIL: $examples/kivodemo.nes was not built"; exit 1; }
passed=0 failed=0
for bas in "$examples"/*.bas; do
  name=$(basename "$bas" .bas)
  run="$work/$name"
  cp -r "$examples" "$run"
  input=/dev/null
  [ -e "$inputs/$name.in" ] && input="$inputs/$name.in"
  before=$(cd "$run" && find . | sort)
  (cd "$run" && QUORVEL_ROOT="$root" timeout 120 "$basrun" "$name.bas" < "$input") > "$work/$name.out" 2>&1
  status=$?
  left=$(cd "$run" && find . | sort | comm -13 <(echo "$before") - | head -5)
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $name.bas (status $status)"
    cat "$work/$name.out"
    failed=$((failed + 1))
  elif [ -n "$left" ]; then
    echo "FAIL: $name.bas left files behind: $left"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
echo "examples: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -ge 8 ]
