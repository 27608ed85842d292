#!/usr/bin/env bash
# The windowed game on a machine with no sound card, as many desktops in a terminal are: the
# terminal shows the game's own one line about running silent and none of the sound library's
# noise, the game ends cleanly when asked to (Ctrl+C), and it keeps its window's place beside
# its settings, out of the progress store.
. "$(dirname "$0")/lib/common.sh"
if [ -e /dev/snd/controlC0 ]; then
  echo "window: skipped, this machine has a sound card"
  exit 0
fi
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa timeout --preserve-status -s INT 5 "$game" --data-dir "$data" >"$work/out" 2>"$work/log" || status=$?
[ "$status" = 0 ] || fail "the game did not end cleanly on Ctrl+C (exit $status)"
if grep -q '^ALSA lib' "$work/log"; then fail "the sound library wrote to the terminal: $(grep -m1 '^ALSA lib' "$work/log")"; fi
grep -q 'the game runs silent' "$work/log" || fail "the game did not say that it runs silent"
grep -q '"width"' "$data/window.json" 2>/dev/null || fail "the window's place was not kept"
echo "window: no sound library noise, a clean end, the window's place kept"
