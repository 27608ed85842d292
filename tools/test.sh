#!/usr/bin/env bash
# What CI runs (.ci/run) and what a developer runs before landing: sets up, checks that the
# committed pictures are what tools/art draws, then builds and passes every test twice: in
# Release, and with AddressSanitizer and UndefinedBehaviorSanitizer (any sanitizer report fails
# the run).
#
#   tools/test.sh                 every step, in the order of STEPS below
#   tools/test.sh release asan    only the steps named
#   tools/test.sh fuzz-long       open-ended fuzzing, not part of CI (see step_fuzz-long)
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

# Every C++ file of the tree as the committed .clang-format lays it out (clang-format -i on a
# file lays it out so).
step_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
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
# crash a fuzzer found and every input of its committed corpus is replayed, then each fuzzer runs
# FUZZ_RUNS inputs from the seed FUZZ_SEED, so that the same tree always gives the same result
# (what it finds new stays out of the tree). Open-ended fuzzing is `tools/test.sh fuzz-long`.
FUZZ_SEED=1
# About 20 to 45 CPU-seconds each on a developer's machine.
declare -A FUZZ_RUNS=([script]=8000 [store]=15000 [svg]=60000 [template_loader]=40000)

fuzz_build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
}

# The -dict= option of a target, when it has a dictionary.
fuzz_dict() {
  if [ -f "tests/fuzz/$1.dict" ]; then echo "-dict=tests/fuzz/$1.dict"; fi
}

step_fuzz() {
  fuzz_build
  local work corpus target fuzzer runs kept
  work="$(mktemp -d)"
  for corpus in tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    fuzzer="build/fuzz/fuzz_$target"
    runs="${FUZZ_RUNS[$target]:-}"
    [ -n "$runs" ] || { echo "$target: no count in FUZZ_RUNS (tools/test.sh)"; return 1; }
    kept=("$corpus")
    if [ -n "$(ls -A "tests/fuzz/regressions/$target" 2>/dev/null)" ]; then kept+=("tests/fuzz/regressions/$target"); fi
    "$fuzzer" -runs=0 "${kept[@]}" 2>"$work/$target.log" ||
      { tail -n 60 "$work/$target.log"; echo "$target: a kept input fails"; return 1; }
    mkdir "$work/$target"
    # shellcheck disable=SC2046
    "$fuzzer" -seed="$FUZZ_SEED" -runs="$runs" -timeout=30 -print_final_stats=1 -artifact_prefix="$work/" \
      $(fuzz_dict "$target") "$work/$target" "$corpus" 2>"$work/$target.log" ||
      { tail -n 60 "$work/$target.log"; echo "$target: the fuzzer found a crash from seed $FUZZ_SEED, kept in $work"; return 1; }
    echo "$target: its corpus and kept crashes replayed, $runs inputs from seed $FUZZ_SEED, no crash"
  done
  rm -rf "$work"
}

# Not part of CI: each fuzzer for TESSARINE_FUZZ_SECONDS (600 by default) from a random seed, on
# TESSARINE_JOBS processes, carrying on after a crash. What it learns is kept between runs in
# TESSARINE_FUZZ_WORK (~/.cache/tessarine/fuzz/<target>); every crash, hang or runaway input it
# finds is written into tests/fuzz/regressions/<target>/: mend the fault, give the input a name
# that says what it is, and commit both (the fuzz step replays it from then on).
step_fuzz-long() {
  fuzz_build
  local seconds="${TESSARINE_FUZZ_SECONDS:-600}" base="${TESSARINE_FUZZ_WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine/fuzz}"
  local corpus target before after finds=0
  for corpus in tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    mkdir -p "$base/$target" "tests/fuzz/regressions/$target"
    before="$(ls "tests/fuzz/regressions/$target" | wc -l)"
    # shellcheck disable=SC2046
    "build/fuzz/fuzz_$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=30 \
      -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="tests/fuzz/regressions/$target/" \
      $(fuzz_dict "$target") "$base/$target" "$corpus" 2>"$base/$target.log" || true
    after="$(ls "tests/fuzz/regressions/$target" | wc -l)"
    echo "$target: $(grep -o '^#[0-9]*' "$base/$target.log" | tail -1 | tr -d '#') inputs" \
      "in ${seconds} s, $((after - before)) new finds in tests/fuzz/regressions/$target (log: $base/$target.log)"
    finds=$((finds + after - before))
  done
  [ "$finds" -eq 0 ] || { echo "fuzz-long: $finds finds to mend and keep (git status tests/fuzz/regressions)"; return 1; }
}

STEPS=(
  format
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
