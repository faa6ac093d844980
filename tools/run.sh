#!/usr/bin/env bash
# The main job. The add-in runs inside CATIA on Windows and has no runnable demo
# here yet: this builds everything, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
echo "Built every library of the add-in in build/. There is no runnable demo yet."
