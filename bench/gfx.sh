#!/usr/bin/env bash
# Runs the sprite and background benchmark: bench/gfx.sh [build directory]
set -euo pipefail
build=${1:-build}
cmake --build "$build" -j4 --target gfx_bench
SDL_VIDEODRIVER=dummy "$build/gfx_bench"
