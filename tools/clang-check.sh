#!/usr/bin/env bash
# Compiles every source of the tree with clang, -fsyntax-only and warnings as errors, in build-clang/:
# the diagnostics clang gives besides gcc's, without building anything.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/configure.sh clang > /dev/null
cmake --build build-clang
echo "clang: every source compiles without a warning."
