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
# A folder already configured here with these flags is only brought up to date: its build.ninja
# runs CMake again when a CMakeLists.txt or a globbed folder has changed, and not otherwise.
configured() {
  local cache=$dir/CMakeCache.txt flag name value have
  [ -f "$dir/build.ninja" ] && [ -f "$cache" ] || return 1
  grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$cache" || return 1
  grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd)" "$cache" || return 1
  for flag in "${flags[@]}"; do
    name=${flag#-D}
    value=${name#*=}
    name=${name%%=*}
    have=$(sed -n "s/^$name:[A-Z]*=//p" "$cache")
    # A compiler named without its folder is in the cache with it.
    [ "$have" = "$value" ] || [ "$have" = "$(command -v "$value" || true)" ] || return 1
  done
}
if configured; then
  cmake --build "$dir" --target build.ninja
  exit 0
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
