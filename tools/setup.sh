#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing.
# Usage: tools/setup.sh [--update]   (--update runs apt-get update first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${1:-}" != "--update" ] && [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ "${1:-}" = "--update" ] || [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
fi
if [ ${#missing[@]} -gt 0 ] || [ "${1:-}" = "--update" ]; then
  $sudo apt-get install -y "${wanted[@]}"
fi
