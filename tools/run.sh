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
#    something went wrong (or that the error handler could not start, and why),
#    then whether the save ended. The host's account is shown as it comes; every
#    ending that is not the save's says in its last line what went wrong and
#    where the whole account is.
# 2. Has PageJoiner merge the three sample drawing prints of samples/prints into
#    out/sample-prints.pdf, as a save does with a drawing's sheets.
# One run at a time: another refuses and leaves the running one's out/run as it is. On
# an interrupt the programs it started are stopped and it says that out/run is
# incomplete. RQ3_OUT names another folder than out, RQ3_INSTALLATION another
# installation to copy (tools/sample-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sample-run.sh
sample_lock run || exit 1
run=$sample_out/run
shown=$(sample_shown "$run")
sample_guard run "$run"
sample_check_installation || exit 1
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner rq3-error-records
echo "Built the stand-in host and companion and PageJoiner in build/."
echo

# run_fails <what went wrong> <the file of the whole account>: the run's last line.
run_fails() {
  echo "$1 The whole account is in $(sample_shown "$2")." >&2
  exit 1
}

echo "== 1. Saving the sample assembly (samples/assembly) against the companion process"
sample_making=1
sample_prepare "$run"
if ! sample_start_gateway; then
  sample_stop_programs
  run_fails "The PDM side's gateway did not start: $sample_gateway_failure." "$KLIXV5_DIR/kprless/companion-output"
fi
sample_show=1 sample_host "$run/host-output" --open Assembly.CATDrawing --open Assembly.CATProduct \
  --printer PDFCreator --run Mav2Save --answer 1 --staging "$run/work/files"
sample_stop_gateway
sample_tell_companion "$shown"
echo
echo "The staged documents are in $shown/work/files, the exchange files in $shown/temp."
echo

# save_failure: what went wrong with the save, first, in the host's and the companion's
# words; nothing when it ended as it should: every file the PDM's answer named was in
# staging, the drawing's PDF with one page per sheet among them.
save_failure() {
  local output=$run/host-output said line told pdf
  said=$(cat "$KLIXV5_DIR/kprless/companion-output" 2> /dev/null || true)
  if [ "$sample_host_rc" = 2 ]; then
    line=$(grep -m1 "^rq3-host: " "$output" || true)
    echo "the host did not run: ${line#rq3-host: }"
  elif line=$(grep -m1 -E "did not (start|end|close) within [0-9]+ s" "$output"); then
    line=${line%.}
    echo "${line,}"
  elif ! grep -q "the save went on after it" "$output"; then
    # The add-in's own reason: the first message it showed once the command ran.
    told=$(sed -n '/^Running the command /,$ s/^\(Dialog\|Message box\) "[^"]*": \(.*\) - answered .*/\2/p' "$output" |
      head -1)
    line=$(grep -m1 "^rq3-companion: error: " <<< "$said" || true)
    if [ -n "$told" ]; then
      echo "the add-in stopped it, telling \"$told\""
    elif [ -n "$line" ]; then
      echo "the PDM side stopped it: ${line#rq3-companion: error: }"
    elif [ "$sample_host_rc" != 0 ]; then
      echo "the host ended with exit code $sample_host_rc before the Save Manager was closed to save"
    else
      echo "the Save Manager was not closed to save"
    fi
  elif ! grep -q "the check-in found in the staging folder" <<< "$said"; then
    echo "the PDM side was never asked to check the documents in"
  elif grep -q "the check-in found in the staging folder.*; missing:" <<< "$said"; then
    echo "files the PDM's answer named are missing from the staging folder: $(grep -o "missing: .*" <<< "$said")"
  elif [ "$sample_host_rc" != 0 ]; then
    echo "the host ended with exit code $sample_host_rc"
  else
    # The drawing's PDF: one page per sheet of Assembly.CATDrawing, read back from the file.
    pdf=$(grep "^Auxiliary file written into the staging folder: Assembly.pdf " "$output" || true)
    if [ -z "$pdf" ]; then
      echo "the drawing's PDF Assembly.pdf is not in the staging folder"
    elif ! grep -q ", 2 pages read back from the file$" <<< "$pdf"; then
      echo "the drawing's PDF does not hold its two sheets: ${pdf#*Assembly.CATDrawing, }"
    fi
  fi
}
failure=$(save_failure)

echo "== 2. PageJoiner merges the sample drawing prints (samples/prints)"
prints=("$sample_root"/samples/prints/sheet-*.ps)
target=$sample_out/sample-prints.pdf
joined=0
build/src/page-joiner/PageJoiner/PageJoiner "$target" "${#prints[@]}" "${prints[@]}" || joined=$?
if [ "$joined" = 0 ]; then
  echo "PageJoiner merged ${#prints[@]} sample prints of samples/prints into $(sample_shown "$target")."
fi
# The add-in's error handler: the count of its records that mean something went wrong,
# or why it never started.
if [ "$sample_host_rc" != 2 ]; then
  if grep -q "^--- Error - Cannot start Error Message Handler" "$run/host-output"; then
    line=$(grep -m1 "^EMHManager::init Error - " "$run/host-output" || true)
    echo "The add-in's error handler could not start${line:+: ${line#EMHManager::init Error - }}."
  elif ! grep -E "^(None of|Of) the add-in's error records" "$run/host-output"; then
    echo "The add-in's error handler recorded nothing."
  fi
fi
if [ -n "$failure" ]; then
  run_fails "The save did not end as it should: $failure." "$run/host-output"
fi
if [ "$joined" != 0 ]; then
  echo "PageJoiner failed (exit code $joined): nothing was written to $(sample_shown "$target")." >&2
  exit 1
fi
echo "The save ended: the check-in found every file the PDM's answer named in the staging folder," \
  "the drawing's PDF with its two sheets among them."
