#!/usr/bin/env bash
# The wheel levels as a player wins them: each opened straight at its level, solved by
# pressing its wheels (NAME:N presses NAME N times), and the level-complete panel shown
# after the win sequence. Screenshots of each start and each win go to $2 when given.
set -euo pipefail
game="$1"
shots="${2:-}"

w() {  # the wheels Lock/Wheel0, Lock/Wheel1, ... pressed the given number of times each
  local i=0
  for n in "$@"; do echo "Lock/Wheel$i:$n"; i=$((i + 1)); done
}
declare -A presses=(
  [3]="$(w 5 3 8 4)"
  [6]="$(w 6 8 7 8)"
  [9]="$(w 4 3 1)"
  [12]="$(w 7 4 2 6)"
  [13]="$(w 9 0 8 2 7)"
  [14]="$(w 4 2 8 0)"
  [15]="$(w 6 2 4 1 0 6 6 3 1)"
  [18]="$(w 6 3 7 7 0)"
  [22]="$(w 3 5 2)"
  [29]="$(w 8 6)"
  [30]="$(w 2 4 1 3)"
  [31]="$(w 7)"
  [48]="Lock/Button0:1 Lock/Button1:2 Lock/Button2:1 Lock/Button3:3"
  [54]="$(w 3 4 5)"
)

for level in 3 6 9 12 13 14 15 18 22 29 30 31 48 54; do
  data="$(mktemp -d)"
  script="$( {
    [ -n "$shots" ] && echo "screenshot $shots/level${level}_start.png"
    for item in ${presses[$level]}; do
      for ((k = 0; k < ${item##*:}; k++)); do echo "press ${item%%:*}"; done
    done
    echo "state"
    [ -n "$shots" ] && echo "screenshot $shots/level${level}_won.png"
    echo "wait 3.7"
    echo "inspect EndGames"
  } )"
  out="$("$game" --headless --data-dir "$data" --scene SceneGames --level "$level" --script - <<<"$script" 2>/dev/null)" \
    || { echo "FAIL: level $level: the script stopped"; echo "$out"; rm -rf "$data"; exit 1; }
  rm -rf "$data"
  fail() { echo "FAIL: level $level: $*"; echo "$out"; exit 1; }
  won="$(grep '"scene":' <<<"$out" | head -1)"
  grep -q '"status":3' <<<"$won" || fail "the presses did not win the level"
  grep -q '"mSoundPass"\]' <<<"$won" || fail "the win did not end with the pass sound"
  grep '"path":"Canvas/EndGames"' <<<"$out" | grep -q '"active":true' || fail "the level-complete panel did not appear"
  echo "level $level: won by its wheels, panel shown"
done
