#!/usr/bin/env bash
# Every level with a template is won by its solution, tests/solutions/GS<N>.txt, played from
# the level's start as a player replays it (with the seed its first line names, `# seed N`):
# the win with one pass sound, then the level-complete panel after the win sequence. A
# template without a solution file fails, and so does a solution without a template.
# The levels run side by side, one game each. Screenshots of each win go to $2 when given.
. "$(dirname "$0")/lib/common.sh"

here="$(cd "$(dirname "$0")" && pwd)"
solutions="$here/../solutions"
templates="$here/../../assets/p"

# ---- one level (the script calls itself so for each level)
if [ -n "${SOLUTION_LEVEL:-}" ]; then
  level="$SOLUTION_LEVEL"
  file="$solutions/GS$level.txt"
  where="level $level: "
  [ -f "$file" ] || fail "no solution file tests/solutions/GS$level.txt"
  seed=()
  if [[ "$(head -n 1 "$file")" =~ ^#\ seed\ ([0-9]+)[[:space:]]*$ ]]; then seed=(--seed "${BASH_REMATCH[1]}"); fi
  win_script "$level" 4 "${seed[@]}" <"$file"
  echo "level $level: won by its solution, panel shown"
  exit 0
fi

# ---- every level
levels=()
for t in "$templates"/GS*.json; do
  n="${t##*/GS}"
  levels+=("${n%.json}")
done
[ "${#levels[@]}" -gt 0 ] || fail "no level templates in $templates"
for s in "$solutions"/GS*.txt; do
  n="${s##*/GS}"
  n="${n%.txt}"
  [ -f "$templates/GS$n.json" ] || fail "tests/solutions/GS$n.txt has no level template p/GS$n.json"
done

jobs="$(nproc 2>/dev/null || echo 2)"
status=0
printf '%s\n' "${levels[@]}" | sort -n |
  xargs -P "$jobs" -I{} env SOLUTION_LEVEL={} bash "$0" "$game" "$shots" >"$work/results" 2>&1 || status=1
sort -V "$work/results"
[ "$status" = 0 ] || { out=""; fail "some levels were not won by their solutions (above)"; }
echo "solutions: all ${#levels[@]} levels won"
