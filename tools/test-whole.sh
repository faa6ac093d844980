#!/usr/bin/env bash
# Runs every GoogleTest program of a build folder whole, one process per program, its tests in a
# shuffled order. CTest runs one test per process, which hides a test that leaves state behind for
# the next one (a singleton, a registration, a file): here such a test fails. A failing program's
# output is shown with the seed of its order (--gtest_random_seed=<seed> repeats it).
#   tools/test-whole.sh [build folder]   (default build/, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
jobs=${TEST_WHOLE_JOBS:-$(nproc)}
# A whole program may run for as long as its tests together; none comes near it.
limit=${TEST_WHOLE_TIMEOUT:-900}

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The programs and their working folders, as CTest knows them.
ctest --test-dir "$dir" --show-only=json-v1 | /usr/bin/python3 -c '
import json, sys
seen = set()
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if not any(a.startswith("--gtest_filter=") for a in command):
        continue
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    if command[0] not in seen:
        seen.add(command[0])
        print(command[0] + "\t" + folder)
' > "$logs/programs"

count=$(wc -l < "$logs/programs")
if [ "$count" -eq 0 ]; then
  echo "test-whole: no test program in $dir" >&2
  exit 1
fi

run_one() { # run_one <program> <folder> <log folder>
  local name seed
  name=$(basename "$1")
  seed=$((RANDOM % 99999 + 1))
  if (cd "$2" && timeout "$limit" "$1" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) \
    > "$3/$name.log" 2>&1; then
    echo "ok   $name"
  else
    echo "FAIL $name (--gtest_shuffle --gtest_random_seed=$seed)"
    mv "$3/$name.log" "$3/$name.failed"
  fi
}
export -f run_one
export limit

tr '\t' '\n' < "$logs/programs" | xargs -d '\n' -n 2 -P "$jobs" bash -c 'run_one "$0" "$1" "'"$logs"'"'

failed=0
for f in "$logs"/*.failed; do
  [ -e "$f" ] || continue
  failed=$((failed + 1))
  echo
  echo "---- $(basename "$f" .failed), run whole:"
  tail -n 80 "$f"
done
echo "test-whole: $((count - failed)) of $count test programs pass run whole in a shuffled order"
[ "$failed" -eq 0 ]
