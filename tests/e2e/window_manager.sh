#!/usr/bin/env bash
# The windowed game under a window manager, on a laptop's 1366 x 768 screen: the window comes
# back where it was left, to the pixel, start after start (the place kept is the frame's, the
# place the window manager is given), and a window saved taller than the screen opens with its
# title bar and its bottom row on the screen. A real X server (Xvfb) and a real window manager
# (openbox); the sound is SDL's dummy device.
. "$(dirname "$0")/lib/common.sh"
for tool in Xvfb openbox xwininfo; do
  command -v "$tool" >/dev/null || { echo "window_manager: skipped, no $tool"; exit 0; }
done
# A display of the test's own: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp 5>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 display <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
openbox >"$work/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

# One start: the game runs a moment and is closed (as a session's end closes it); prints the client area's
# "x y width height" as the X server has it while the game runs.
# (Under AddressSanitizer, no leak report: the X libraries that SDL loads at run time keep what
# they allocate to the end, where LeakSanitizer cannot even name them; every other test of the
# game checks its leaks.)
start() {
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" --data-dir "$data" >"$work/out" 2>"$work/log" &
  local pid=$! id="" i place="" last=""
  for i in $(seq 300); do
    id="$(xwininfo -root -tree 2>/dev/null | awk '/"Tessarine"/ { print $1; exit }')"
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { kill "$pid"; fail "no window showed"; }
  # Where the window settles: the same place in six readings a quarter of a second apart (a
  # busy machine, or a sanitizer's build, takes its time over the first frames, and the frame
  # is fitted at the first of them).
  local same=0
  for i in $(seq 120); do
    sleep 0.25
    place="$(xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }')"
    if [ "$place" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last="$place"
    [ "$same" -ge 5 ] && break
  done
  echo "$place"
  kill -TERM "$pid"
  wait "$pid" || fail "the game did not end cleanly"
}

# A place of its own, then four more starts: the window may not creep.
echo '{"x": 200, "y": 160, "width": 400, "height": 500}' >"$data/window.json"
first="$(start)"
for n in 2 3 4 5; do
  again="$(start)"
  [ "$again" = "$first" ] || fail "start $n put the window at $again, the first at $first"
done
read -r x y w h <<<"$first"
[ "$w $h" = "400 500" ] || fail "the window is $w x $h, not the 400 x 500 it was left at"

# Taller than the screen: shortened so that its frame fits, the same at the next start.
echo '{"x": 300, "y": 0, "width": 540, "height": 960}' >"$data/window.json"
tall="$(start)"
read -r x y w h <<<"$tall"
frame="$(tr -d ' \n' <"$data/window.json" | grep -o '"frame":\[[0-9,]*\]' | tr -d '"frame:[]')" || true
IFS=, read -r left top right bottom <<<"$frame"
[ -n "${bottom:-}" ] || fail "the window's frame was not kept: $(cat "$data/window.json")"
[ $((y - top)) -ge 0 ] || fail "the title bar is above the screen (window at y $y, title bar $top)"
[ $((y + h + bottom)) -le 768 ] || fail "the bottom of the window is below the screen ($y + $h + $bottom > 768)"
[ "$(start)" = "$tall" ] || fail "the shortened window moved at the next start"
echo "window_manager: five starts at $first to the pixel; a tall window fitted frame and all at $tall"
