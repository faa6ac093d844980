#!/usr/bin/env bash
# Configures one of the build folders with the project's flags; the other scripts call it, so a
# folder always gets the same flags and one script's build is reused by the next.
#   tools/configure.sh            build/           warnings are errors
#   tools/configure.sh sanitize   build-sanitize/  AddressSanitizer + UndefinedBehaviorSanitizer, Debug
#   tools/configure.sh clang      build-clang/     clang, every source compiled with -fsyntax-only
#   tools/configure.sh fuzz       build-fuzz/      clang, RQ3_FUZZ: the libFuzzer targets (tools/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-normal}" in
  normal)   dir=build;          flags=(-DRQ3_WERROR=ON) ;;
  sanitize) dir=build-sanitize; flags=(-DRQ3_WERROR=ON -DRQ3_SANITIZE=ON -DRQ3_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  clang)    dir=build-clang;    flags=(-DRQ3_WERROR=ON -DRQ3_SYNTAX_ONLY=ON -DCMAKE_C_COMPILER=clang
                                       -DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz)     dir=build-fuzz;     flags=(-DRQ3_FUZZ=ON -DRQ3_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang
                                       -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: tools/configure.sh [normal|sanitize|clang|fuzz]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
