#!/usr/bin/env bash
# The main job: the save of the sample assembly against the companion as a process
# of its own, then PageJoiner's merge of the sample drawing prints.
#
# 1. Builds the stand-in host (CATIA), the stand-in companion (the PDM side) and
#    PageJoiner in build/, with the flags of tools/test.sh; makes a working copy of
#    the sample installation in out/run and starts the PDM side's gateway from its
#    start script; has the host open the sample assembly (samples/assembly), start
#    the add-in and run the save "Mav2Save" on the assembly (the user answers OK to
#    the message that the process was stopped). The host tells what
#    happened, the companion's record and what it said follow. The exchange files
#    ("desc.xml", "catia_options.txt", ...) stay in out/run/temp.
# 2. Has PageJoiner merge the three sample drawing prints of samples/prints into
#    out/sample-prints.pdf, as a save does with a drawing's sheets.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/sample-run.sh
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner
echo "Built the stand-in host and companion and PageJoiner in build/."
echo

echo "== 1. Saving the sample assembly (samples/assembly) against the companion process"
sample_prepare "$root/out/run"
sample_start_gateway
sample_host --open Assembly.CATDrawing --open Assembly.CATProduct --run Mav2Save --answer 1
sample_stop_gateway
sample_tell_companion out/run
echo
echo "The sample's Save Manager closes with cancel: saving the documents into the PDM after"
echo "the Save Manager is not built yet."
echo "The exchange files are in out/run/temp."
echo

echo "== 2. PageJoiner merges the sample drawing prints (samples/prints)"
mkdir -p out
prints=("$root"/samples/prints/sheet-*.ps)
target="$root/out/sample-prints.pdf"
if build/src/page-joiner/PageJoiner/PageJoiner "$target" "${#prints[@]}" "${prints[@]}"; then
  echo "PageJoiner merged ${#prints[@]} sample prints of samples/prints into out/sample-prints.pdf."
else
  echo "PageJoiner failed (exit code $?); nothing was written to out/sample-prints.pdf." >&2
  exit 1
fi
if [ "$sample_host_rc" != 0 ]; then
  echo "The save did not run to its end (the host's exit code is $sample_host_rc)." >&2
  exit 1
fi
