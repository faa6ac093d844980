#!/usr/bin/env bash
# Builds the fuzz targets of the link scanner and the description reader with
# clang (libFuzzer, AddressSanitizer with leak detection, UndefinedBehavior-
# Sanitizer) in build-fuzz-links/, rewrites their seed corpora from the
# document-file generator, and runs each for the given time.
#
#   fuzz/run-links-fuzzers.sh <seconds-per-target>
#
# Working corpora and findings stay in build-fuzz-links/runs/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run-links-fuzzers.sh <seconds-per-target>}
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)"; exit 1; }
dir=build-fuzz-links
# The targets write a file per input: a memory file system keeps them fast.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && export TMPDIR=/dev/shm
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -gline-tables-only"
quiet="-Wno-inconsistent-missing-override -Wno-unused-private-field -Wno-unused-lambda-capture -Wno-overloaded-virtual"
cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRQ3_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS=$flags $quiet" "-DCMAKE_C_FLAGS=$flags" >/dev/null
cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-4}" --target VekTools RQ3CAATools rq3-document-bytes >/dev/null

# Every static library of the build, in one group (the deliverables import one another in rings).
mapfile -t libraries < <(find "$dir" -name '*.a' -not -path '*/_deps/*')
includes=()
while IFS= read -r folder; do includes+=("-I$folder"); done < <(find platform src -type d -name public)
includes+=("-Isrc/document-tools/testing/public")

clang++ -std=c++17 -O1 -fsanitize=address,undefined "${includes[@]}" fuzz/seeds/links_seeds.cpp \
  -Wl,--start-group "${libraries[@]}" -Wl,--end-group -lpthread -ldl -o "$dir/links_seeds"
mkdir -p fuzz/corpus/search_links fuzz/corpus/read_desc_for_load
"$dir/links_seeds" fuzz

for target in search_links read_desc_for_load; do
  clang++ -std=c++17 $flags $quiet -fsanitize=fuzzer "${includes[@]}" "fuzz/targets/$target.cpp" \
    -Wl,--start-group "${libraries[@]}" -Wl,--end-group -lpthread -ldl -o "$dir/fuzz-$target"
done

run() {
  local target=$1 work=$dir/runs/$1
  mkdir -p "$work/corpus"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$dir/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "fuzz/corpus/$target" >"$work/run.log" 2>&1 || true
  local executions findings
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/run.log" | grep -o '[0-9]*$' || echo "?")
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-20s executions %-12s findings %s\n' "$target" "${executions:-?}" "$findings"
}
run search_links &
run read_desc_for_load &
wait
