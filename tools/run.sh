#!/usr/bin/env bash
# The main job: the save of the sample assembly against the companion as a process
# of its own, then PageJoiner's merge of the sample drawing prints.
#
# 1. Builds the stand-in host (CATIA), the stand-in companion (the PDM side) and
#    PageJoiner in build/, with the flags of tools/test.sh; makes a working copy of
#    the sample installation in out/run (PageJoiner as its program) and starts the
#    PDM side's gateway from its start script; has the host, on a machine with the
#    PDFCreator printer, open the sample drawing and assembly (samples/assembly),
#    start the add-in and run the save "Mav2Save" on the assembly. The companion's
#    scenario plays the PDM side: its preferences (every one the add-in reads;
#    the drawings of the session saved with the assembly, printed); the Save
#    Manager, closed to save; the PDM's
#    answer, which names two parts anew and asks the drawing's PDF in one file; the
#    check-in of the staging folder. The host tells what happened and what the
#    save wrote into the staging folder (out/run/work/files), the PDF with its
#    pages read back, and the records of the add-in's error handler: those that
#    mean something went wrong in full, those it writes where it found none (no
#    failure) counted in one line (out/run/host-output, the host's whole account,
#    holds each one, grouped by code); the companion's record and what it said
#    follow. The exchange files ("desc.xml", the side files, ...)
#    stay in out/run/temp. The run fails unless the save ended, the check-in
#    found every file the PDM's answer named and the drawing's PDF holds a page
#    per sheet; its account ends with how many error records mean that
#    something went wrong, then whether the save ended.
# 2. Has PageJoiner merge the three sample drawing prints of samples/prints into
#    out/sample-prints.pdf, as a save does with a drawing's sheets.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/sample-run.sh
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner rq3-error-records
echo "Built the stand-in host and companion and PageJoiner in build/."
echo

echo "== 1. Saving the sample assembly (samples/assembly) against the companion process"
sample_prepare "$root/out/run"
sample_start_gateway
sample_host --open Assembly.CATDrawing --open Assembly.CATProduct --printer PDFCreator --run Mav2Save --answer 1 \
  --staging "$root/out/run/work/files" > out/run/host-output
# The host's account as a user reads it; its verdict on the error records is the summary's below.
build/platform/host/rq3-error-records --account out/run/host-output < out/run/host-output || true
sample_stop_gateway
sample_tell_companion out/run
echo
echo "The staged documents are in out/run/work/files, the exchange files in out/run/temp."
echo
# The save's end as the PDM side saw it: every file its answer named was in staging.
said=$(cat out/run/KlixV5/kprless/companion-output)
save_failure=""
if ! grep -q "the save went on after it" out/run/host-output; then
  save_failure="the Save Manager was not closed to save"
elif ! grep -q "the check-in found in the staging folder" <<< "$said"; then
  save_failure="the PDM side was never asked to check the documents in"
elif grep -q "the check-in found in the staging folder.*; missing:" <<< "$said"; then
  save_failure="files the PDM's answer named are missing from the staging folder: $(grep -o "missing: .*" <<< "$said")"
else
  # The drawing's PDF: one page per sheet of Assembly.CATDrawing, read back from the file.
  pdf=$(grep "^Auxiliary file written into the staging folder: Assembly.pdf " out/run/host-output || true)
  if [ -z "$pdf" ]; then
    save_failure="the drawing's PDF Assembly.pdf is not in the staging folder"
  elif ! grep -q ", 2 pages read back from the file$" <<< "$pdf"; then
    save_failure="the drawing's PDF does not hold its two sheets: ${pdf#*Assembly.CATDrawing, }"
  fi
fi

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
# The host's count of the error records that mean something went wrong.
grep -E "^(None of|Of) the add-in's error records" out/run/host-output ||
  echo "The add-in's error handler recorded nothing."
if [ "$sample_host_rc" != 0 ]; then
  echo "The save did not run to its end (the host's exit code is $sample_host_rc)." >&2
  exit 1
fi
if [ -n "$save_failure" ]; then
  echo "The save did not end as it should: $save_failure." >&2
  exit 1
fi
echo "The save ended: the check-in found every file the PDM's answer named in the staging folder," \
  "the drawing's PDF with its two sheets among them."
