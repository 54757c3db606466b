#!/usr/bin/env bash
# Opens the display in a real X11 window under Xvfb for several window
# sizes and modes, takes a screenshot of the window with xwd and checks
# where and how large the picture appears.
#   window_test.sh DEMO PYTHON CHECKER
set -euo pipefail
demo=$1 python=$2 checker=$3
if [ -n "${QV_WINDOW_TEST_INNER:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# With RESIZE=WxH set, the window is resized to WxH once the picture is up
# (as full screen or a window manager does) and the viewport is expected
# for the new size.
run_case() {  # window size, mode, expected viewport x y w h
  local size=$1 mode=$2 shown=${RESIZE:-$1}
  shift 2
  rm -f "$work/done" "$work/out" "$work/shot.xwd"
  "$demo" -s "$size" -m "$mode" -q "$work/done" > "$work/out" &
  local pid=$!
  for _ in $(seq 1 500); do
    grep -q ready "$work/out" 2>/dev/null && break
    sleep 0.02
  done
  grep -q ready "$work/out" || { echo "display did not come up for $size"; kill "$pid"; return 1; }
  local win
  win=$(xdotool search --sync --name '^Quorvel$' | head -n 1)
  if [ -n "${RESIZE:-}" ]; then
    xdotool windowsize --sync "$win" "${RESIZE%x*}" "${RESIZE#*x}"
  fi
  sleep 0.2
  xwd -silent -id "$win" > "$work/shot.xwd"
  touch "$work/done"
  wait "$pid"
  read -r _ mw mh < <(grep "^ready" "$work/out")
  "$python" "$checker" "$work/shot.xwd" "$shown" "$mw" "$mh" "$@"
}

if [ -z "${QV_WINDOW_TEST_INNER:-}" ]; then
  QV_WINDOW_TEST_INNER=1 exec xvfb-run -a -s "-screen 0 2048x1280x24" bash "$0" "$@"
fi
# Window size, mode, expected viewport: the integer-scale search's results.
run_case 960x540 14 0 0 960 540
run_case 960x540 4 160 70 640 400
run_case 1920x1080 12 320 60 1280 960
run_case 960x700 1 20 14 920 672
# A window that grows (switched to full screen) keeps whole-number factors,
# centred, and so does one that shrinks back.
RESIZE=1280x800 run_case 960x540 14 160 130 960 540
RESIZE=960x540 run_case 1920x1080 14 0 0 960 540
# Only 1 x 1 fits and the window is not 640 x 480: smooth scaling instead.
run_case 960x540 15 logical 1280 1024
