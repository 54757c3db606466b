#!/usr/bin/env bash
# Pictures of the built-in fonts as the program draws them, in a real window
# under Xvfb: the start-up screen (its banner is drawn in "cpc"), then a
# sample text in each of the fonts 0 to 4. The program's own print-screen
# pictures are copied to OUTDIR as startup.png and fonts.png.
#   tools/fonts/window_shot.sh QUORVEL OUTDIR
set -euo pipefail
quorvel=$(realpath "$1") out=$(realpath "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${QV_FONT_SHOT_INNER:-}" ]; then
  QV_FONT_SHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp -r "$src/sys" "$root/sys"
bash "$src/tools/prepare-root.sh" "$root"
cat > "$root/fonts.bas" <<'BAS'
10 CLS
20 FOR N=0 TO 4
30 FONT N
40 PRINT "FONT ";N;" The quick brown fox jumps over the lazy dog."
50 PRINT "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! 0123456789"
60 PRINT "0O 8B ae MN 1lI| .,;: lf2.bas 0.3 README.md gjpqy Quorvel"
70 PRINT "caf";CHR$(233);" na";CHR$(239);"ve ";CHR$(1046);CHR$(1080);CHR$(1079);CHR$(1085);CHR$(1100);" ";CHR$(937);CHR$(945);" ";CHR$(9484);CHR$(9472);CHR$(9488);" ";CHR$(65533)
80 NEXT
90 FONT 0
BAS
cd "$root"
SDL_AUDIODRIVER=dummy "$quorvel" -r "$root" > "$root/out" 2>&1 &
pid=$!
win=$(xdotool search --sync --name '^Quorvel$' | head -n 1)
for _ in $(seq 1 200); do grep -q '^newmode' "$root/out" && break; sleep 0.05; done
sleep 2
xdotool windowfocus --sync "$win"
xdotool key Print
for _ in $(seq 1 100); do [ -s screen_0000.png ] && break; sleep 0.05; done
xdotool type --delay 40 'LOAD "fonts.bas"'
xdotool key Return
xdotool type --delay 40 'RUN'
xdotool key Return
sleep 2
xdotool key Print
for _ in $(seq 1 100); do [ -s screen_0001.png ] && break; sleep 0.05; done
sleep 0.5
cp screen_0000.png "$out/startup.png"
cp screen_0001.png "$out/fonts.png"
kill "$pid"
wait "$pid" || true
