#!/usr/bin/env bash
# Sound rendering speed: seconds of 48000 Hz audio rendered per second of one
# core, three channels playing chords. Target: at least 50 x real time.
# Usage: bench/sound.sh [build dir] [seconds of audio]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target sound_bench -j4 >/dev/null
"$build"/sound_bench "${2:-120}"
