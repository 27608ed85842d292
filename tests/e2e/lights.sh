#!/usr/bin/env bash
# The light-switch levels as a player wins them: each opened straight at its level, solved
# by pressing its lights, and the level-complete panel shown after the win sequence.
# Screenshots of each start and each win go to $2 when given.
set -euo pipefail
game="$1"
shots="${2:-}"

declare -A presses=(
  [2]="Board/Light1 Board/Light3 Board/Light4 Board/Light5 Board/Light7"
  [4]="Signal/Light0 Signal/Light2"
  [5]="Die/Light0 Die/Light2 Die/Light4 Die/Light6 Die/Light8"
  [7]="Display/Top Display/UpperLeft Display/LowerRight Display/Bottom"
  [11]="Ring/Light3 Ring/Light6 Ring/Light2 Ring/Light5 Ring/Light1 Ring/Light4"
  [16]="Board/Light1 Board/Light4"
  [19]="Lights/Light0 Lights/Light1 Lights/Light4 Lights/Light5 Lights/Light6 Lights/Light7"
)

for level in 2 4 5 7 11 16 19; do
  data="$(mktemp -d)"
  script="$( {
    [ -n "$shots" ] && echo "screenshot $shots/level${level}_start.png"
    for name in ${presses[$level]}; do echo "press $name"; done
    echo "state"
    [ -n "$shots" ] && echo "screenshot $shots/level${level}_won.png"
    echo "wait 4"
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
  echo "level $level: won by its lights, panel shown"
done
