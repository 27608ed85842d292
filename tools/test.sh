#!/usr/bin/env bash
# What CI runs (.ci/run) and what a developer runs before landing: sets up, checks that the
# committed pictures are what tools/art draws, then builds and passes every test twice: in
# Release, and with AddressSanitizer and UndefinedBehaviorSanitizer (any sanitizer report fails
# the run).
#
#   tools/test.sh                 every step, in the order of STEPS below
#   tools/test.sh release asan    only the steps named
#   TESSARINE_JOBS=4 tools/test.sh   build and test with 4 jobs (default: every core)
#
# Each step is a shell function step_<name>; STEPS lists them in the order they run. To add a
# step, write its function next to the others and add its name to STEPS. A step fails the run
# by failing a command (the script runs under `set -e`). Every step prints its name when it
# starts and its cost when it ends, and the run ends with a table of them all.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${TESSARINE_JOBS:-$(nproc)}"

# Configures, builds and tests one CMake preset.
build_and_test() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
}

step_art() {
  export PYTHONDONTWRITEBYTECODE=1
  python3 -m unittest -q tests/art_test.py
  python3 -m tools.art --check
}

step_release() { build_and_test release; }

step_asan() { build_and_test asan; }

# The browser build (tools/web.sh): the libraries from Debian's sources (built once, cached in
# ~/.cache/tessarine/web), the suite and the end-to-end scripts on its Node build, and the page
# played in headless Chromium on an emulated phone. Compiling with that toolchain also fails the
# run when code uses what its standard library lacks.
step_web() { JOBS="$jobs" bash tools/web.sh ci; }

STEPS=(
  art
  release
  asan
  web
)

# ---- running the steps and reporting their cost ----

if [ $# -gt 0 ]; then
  STEPS=("$@")
fi
for name in "${STEPS[@]}"; do
  if ! declare -F "step_$name" >/dev/null; then
    echo "tools/test.sh: no step named '$name'" >&2
    exit 2
  fi
done

# Sets `now` to "wall user sys" seconds: the wall clock, and the CPU time this shell and all its
# finished children have used. `times` must run in this shell, not in a command substitution
# (a fresh subshell has used nothing yet), so it writes to a file.
cpu_file="$(mktemp)"
trap 'rm -f "$cpu_file"' EXIT
clock() {
  times >"$cpu_file"
  now="$(awk -v wall="$EPOCHREALTIME" '
    function sec(t, p) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
    { user += sec($1); sys += sec($2) }
    END { printf "%s %.2f %.2f\n", wall, user, sys }' "$cpu_file")"
}
# cost NAME FROM: sets `row` to a row of the table, from the clock reading FROM to now.
cost() {
  clock
  row="$(awk -v name="$1" -v from="$2" -v to="$now" 'BEGIN {
    split(from, a, " "); split(to, b, " ")
    printf "%-12s %7.0f %7.0f %7.0f %7.1f\n", name, b[1] - a[1], b[2] - a[2], b[3] - a[3],
      (b[2] - a[2] + b[3] - a[3]) / 60 }')"
}
header="$(printf '%-12s %7s %7s %7s %7s' step 'wall s' 'user s' 'sys s' 'CPU min')"

clock
run_start="$now"
bash tools/setup.sh
cost setup "$run_start"
report=("$row")
for name in "${STEPS[@]}"; do
  echo "== $name"
  clock
  start="$now"
  "step_$name"
  cost "$name" "$start"
  report+=("$row")
  printf '== %s done\n%s\n%s\n' "$name" "$header" "${report[-1]}"
done
echo
echo "== cost of each step"
echo "$header"
printf '%s\n' "${report[@]}"
cost all "$run_start"
echo "$row"
