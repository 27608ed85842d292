#!/usr/bin/env bash
# Sets up, checks that the committed pictures are what tools/art draws, then builds and passes
# every test twice: in Release, and with AddressSanitizer and UndefinedBehaviorSanitizer (any
# sanitizer report fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
echo "== art"
export PYTHONDONTWRITEBYTECODE=1
python3 -m unittest -q tests/art_test.py
python3 -m tools.art --check
jobs="$(nproc)"
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
