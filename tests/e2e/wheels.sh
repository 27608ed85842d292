#!/usr/bin/env bash
# The wheel levels as a player wins them: each opened straight at its level, solved by
# pressing its wheels (NAME:N presses NAME N times), and the level-complete panel shown
# after the win sequence. Screenshots of each start and each win go to $2 when given.
. "$(dirname "$0")/lib/common.sh"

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
  # shellcheck disable=SC2086  # the presses are words
  win_level "$level" 3.7 ${presses[$level]}
  echo "level $level: won by its wheels, panel shown"
done
