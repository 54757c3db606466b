#!/usr/bin/env bash
# Frames per second of the emulator core on a ROM that keeps rendering on.
# Usage: bench/kivo.sh [build directory]   (target: at least 600)
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target kivo_bench -j4 >/dev/null
"$build/kivo_bench"
