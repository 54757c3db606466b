#!/usr/bin/env bash
# Runs the display benchmarks: bench/display.sh [build directory]
set -euo pipefail
build=${1:-build}
cmake --build "$build" -j4 --target display_bench
SDL_VIDEODRIVER=dummy "$build/display_bench"
