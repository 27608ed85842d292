#!/usr/bin/env bash
# The light-switch levels as a player wins them: each opened straight at its level, solved
# by pressing its lights, and the level-complete panel shown after the win sequence.
# Screenshots of each start and each win go to $2 when given.
. "$(dirname "$0")/lib/common.sh"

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
  # shellcheck disable=SC2086  # the presses are words
  win_level "$level" 4 ${presses[$level]}
  echo "level $level: won by its lights, panel shown"
done
