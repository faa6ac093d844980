#!/usr/bin/env bash
# Builds everything and runs every test.
#   tools/test.sh              normal build in build/
#   tools/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

kind=normal
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  kind=sanitize
  dir=build-sanitize
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
bash tools/configure.sh "$kind"
cmake --build "$dir"
# Tests registered by the project's functions have a time-out of their own; this one holds for any other.
ctest --test-dir "$dir" --output-on-failure --timeout 60 -j "$(nproc)"
