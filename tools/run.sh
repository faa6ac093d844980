#!/usr/bin/env bash
# The main job. The add-in runs inside CATIA on Windows and has no runnable demo
# here yet: this builds what the job runs (PageJoiner) in build/, with the flags
# of tools/test.sh, then has it merge the sample drawing prints of samples/prints
# into one PDF, as a save does with a drawing's sheets.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target PageJoiner
echo "Built PageJoiner in build/."

mkdir -p out
prints=("$root"/samples/prints/sheet-*.ps)
target="$root/out/sample-prints.pdf"
if build/src/page-joiner/PageJoiner/PageJoiner "$target" "${#prints[@]}" "${prints[@]}"; then
  echo "PageJoiner merged ${#prints[@]} sample prints of samples/prints into out/sample-prints.pdf."
else
  echo "PageJoiner failed (exit code $?); nothing was written to out/sample-prints.pdf." >&2
  exit 1
fi
