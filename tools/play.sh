#!/usr/bin/env bash
# Sets up, builds the game in Release and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tessarine
exec ./build/release/tessarine "$@"
