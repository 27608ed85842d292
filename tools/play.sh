#!/usr/bin/env bash
# Sets up, builds the game in Release and starts it. Extra arguments go to the game. Only what
# building and running need: the tests and benchmarks are tools/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
cmake --build build/play -j"$(nproc)" --target tessarine
exec ./build/play/tessarine "$@"
