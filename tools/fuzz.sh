#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (RQ3_FUZZ: coverage,
# AddressSanitizer with leak detection, UndefinedBehaviorSanitizer) and runs
# each for the given time.
#
#   tools/fuzz.sh <seconds-per-target> [target ...]     (default: every target)
#
# FUZZ_JOBS targets run at once (default 4). Each starts from its seed corpus
# fuzz/corpus/<target>, grows a working corpus in build-fuzz/fuzz-runs/<target>/corpus
# and leaves what it finds beside it (crash-*, leak-*, timeout-*, oom-*, with
# the log in run.log). A line per target tells its executions and findings. A
# finding, once fixed in the library it belongs to, goes into
# fuzz/findings/<target>/ so that the replay test keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh <seconds-per-target> [target ...]}
shift
jobs=${FUZZ_JOBS:-4}

bash tools/install-deps.sh
bash tools/configure.sh fuzz >/dev/null
cmake --build build-fuzz --target rq3-fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in build-fuzz/fuzz/rq3-fuzz-*; do
    [ -x "$program" ] && targets+=("${program##*/rq3-fuzz-}")
  done
fi

# Longer inputs where the cost of a long text is what can go wrong.
declare -A max_len=([token_mask]=262144 [text_splits]=65536 [local_page_path]=8192 [search_links]=65536)

run() {
  local target=$1 work=build-fuzz/fuzz-runs/$1
  mkdir -p "$work/corpus"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/fuzz/rq3-fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]:-4096}" -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" "fuzz/corpus/$target" >"$work/run.log" 2>&1 || true
  local executions findings
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/run.log" | grep -o '[0-9]*$' || echo "?")
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-22s executions %-12s findings %s\n' "$target" "${executions:-?}" "$findings"
}
export -f run
export seconds
export max_len_decl="$(declare -p max_len)"

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'eval "$max_len_decl"; run {}'
