#!/usr/bin/env bash
# Stands in for a test whose tools were not found when the build was
# configured: exit status 77, which ctest reports as a skip, except under
# CI (CI set, and not false or 0), where every package of
# tools/packages.txt is installed and a skip would hide a test never run.
#   unavailable.sh TEST NEEDED...
echo "$1 needs ${*:2}; not all of them were found when the build was configured"
case "${CI:-}" in
  "" | false | 0) exit 77 ;;
esac
echo "CI is set: a missing tool fails the test (install tools/packages.txt)"
exit 1
