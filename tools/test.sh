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

# The clang build: clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer over the
# whole engine, the whole game and the game itself (cmake/fuzz.cmake). Every input kept from a
# crash a fuzzer found is replayed, then each fuzzer runs a short while from its committed corpus
# (TESSARINE_FUZZ_SECONDS each, 15 by default; what it finds new stays out of the tree).
step_fuzz() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs"
  local seconds="${TESSARINE_FUZZ_SECONDS:-15}" work corpus target fuzzer
  work="$(mktemp -d)"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  for corpus in tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    fuzzer="build/fuzz/fuzz_$target"
    if [ -n "$(ls -A "tests/fuzz/regressions/$target" 2>/dev/null)" ]; then
      "$fuzzer" -runs=0 "tests/fuzz/regressions/$target" 2>"$work/$target.log" ||
        { tail -n 60 "$work/$target.log"; echo "$target: a kept crash input fails again"; return 1; }
    fi
    mkdir "$work/$target"
    local dict=()
    if [ -f "tests/fuzz/$target.dict" ]; then dict=(-dict="tests/fuzz/$target.dict"); fi
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" \
      "$work/$target" "$corpus" 2>"$work/$target.log" ||
      { tail -n 60 "$work/$target.log"; echo "$target: the fuzzer found a crash, kept in $work"; return 1; }
    echo "$target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*$') inputs, no crash"
  done
  rm -rf "$work"
}

STEPS=(
  art
  release
  asan
  web
  fuzz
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
