# shellcheck shell=bash
# What the end-to-end scripts share, sourced first by each of them:
#   . "$(dirname "$0")/lib/common.sh"
# It takes the script's arguments: the built game ($1) and, where given, a folder for
# screenshots ($2). A data folder of the script's own goes away however the script ends.
set -euo pipefail

game="${1:?usage: $0 path/to/tessarine [screenshot folder]}"
shots="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data"
out=""
where=""  # said before every failure: "level 7: " where a script plays many levels

# A fresh data folder, as a first start of the game finds it.
fresh_data() {
  rm -rf "$data"
  mkdir "$data"
}

# The controller's own interstitials and banner, which the desktop's settings switch off.
adverts_on() {
  echo '{"adsInterstitials": true, "adsBanner": true}' >"$data/settings.json"
}

# Runs the game headless on the script read from standard input, with any further
# options ("--scene SceneGames --level 3"); its output lands in $out. The debug log is
# kept aside and shown only when something fails.
play() {
  out="$("$game" --headless --data-dir "$data" "$@" --script - 2>"$work/log")" || fail "the script stopped"
}

fail() {
  echo "FAIL: $where$*"
  echo "$out"
  if [ -s "$work/log" ]; then
    echo "--- debug log (last lines)"
    tail -n 20 "$work/log"
  fi
  exit 1
}

# Line N of the output (a `state` or `inspect` line, in the order the script asked).
line() { sed -n "${1}p" <<<"$out"; }
# Whether line N holds TEXT, letter for letter.
has() { grep -qF -- "$2" <<<"$(line "$1")"; }
# A screenshot line for the script, when a screenshot folder was given.
shot() { if [ -n "$shots" ]; then echo "screenshot $shots/$1.png"; fi; }

# Plays the script lines read from standard input on LEVEL from its start, straight from the
# level scene, with any further options ("--seed 7"); then checks the win and its one pass
# sound, and that the level-complete panel shows WAIT seconds after the script's end.
win_script() {
  local level="$1" wait="$2" n
  shift 2
  where="level $level: "
  fresh_data
  play --scene SceneGames --level "$level" "$@" <<<"$(
    cat
    echo
    echo "state"
    shot "level${level}_won"
    echo "wait $wait"
    echo "inspect EndGames"
  )"
  n="$(wc -l <<<"$out")"
  has $((n - 1)) '"status":3' || fail "the script did not win the level"
  [ "$(line $((n - 1)) | grep -oF '"mSoundPass"' | wc -l)" = 1 ] || fail "the win did not play the pass sound once"
  has "$n" '"path":"Canvas/EndGames"' || fail "no level-complete panel to inspect"
  has "$n" '"active":true' || fail "the level-complete panel did not appear"
  where=""
}

# Wins LEVEL from its start as a player does: presses each control in order (NAME, or
# NAME:N for N presses of it; wait:S lets S seconds pass, for moves that animate), and
# checks the win as win_script does, the panel WAIT seconds after the last item.
win_level() {
  local level="$1" wait="$2" item name times k
  shift 2
  win_script "$level" "$wait" < <(
    shot "level${level}_start"
    for item in "$@"; do
      name="${item%%:*}"
      times=1
      [ "$name" = "$item" ] || times="${item##*:}"
      if [ "$name" = wait ]; then
        echo "wait $times"
        continue
      fi
      for ((k = 0; k < times; k++)); do echo "press $name"; done
    done
  )
}
