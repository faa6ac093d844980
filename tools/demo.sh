#!/usr/bin/env bash
# The roads the companion opens through the add-in's inbound field: every command
# header the add-in makes can be started by the PDM side setting "Mav2<command>"
# on CATIA's hidden inbound field. Builds the stand-in host (CATIA), the stand-in
# companion (the PDM side) and PageJoiner, has the host list the add-in's command
# headers, then, one after the other, for each header: a fresh working copy of the
# sample installation in out/demo/<header>, the PDM side's gateway started from its
# start script with the sample scenario, whose PDM side brings CATIA to the front
# and then sets "Mav2<command>" on the inbound field, and the host on the sample
# drawing and assembly. What the command did is told after each: the header's
# start, the requests to the companion, the dialogs and scripts, the files
# written, the add-in's error reports and the outcome (the whole account in
# out/demo/<header>/host-output). It exits with 0 when every run ended; a run
# whose host did not end is named and makes the exit code 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/sample-run.sh
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner
echo "Built the stand-in host and companion and PageJoiner in build/."
echo

# The headers, as the host lists them once the add-ins have started.
sample_prepare "$root/out/demo/headers"
sample_start_gateway > /dev/null
sample_host --open Assembly.CATProduct --toolbars --settle 300 > out/demo/headers/host-output
sample_stop_gateway
mapfile -t headers < <(sed -n 's/^  \(Mav2[^:]*\): .*/\1/p' out/demo/headers/host-output)
if [ "${#headers[@]}" = 0 ] || [ "$sample_host_rc" != 0 ]; then
  echo "The host listed no command header (out/demo/headers/host-output)." >&2
  exit 1
fi
echo "The add-in makes ${#headers[@]} command headers; the companion starts each one through the inbound field."

# What a run told from the companion's message on: the lines a user reads (not
# the progress window's, the lock's parameters or an empty staging folder), the
# add-in's error reports counted past the first three.
tell_run() {
  local output=$1 header=$2
  awk -v said="Message from the companion on the inbound field: $header" '
    $0 == said || index($0, said " - ") == 1 { on = 1; next }
    !on || /^Progress window:/ || /^CATIA is idle\.$/ || /^Nothing was written into the staging folder/ { next }
    /^EMHManager::readLine Warning/ { next }
    /^Closing CATIA\./ { exit }
    /^Error reported by the add-in:/ { if (++errors > 3) next }
    /^Request to the companion: LockSocketServerCommand \(/ { sub(/ \(.*\) - /, " - ") }
    { print "  " $0 }
    END { if (errors > 3) print "  ... and " errors - 3 " more error reports of the add-in" }
  ' "$output"
}

failed=()
for header in "${headers[@]}"; do
  run="$root/out/demo/$header"
  echo
  echo "== $header: the companion sets \"$header\" on CATIA's inbound field"
  sample_prepare "$run"
  sed -i "s|^  inbound Msg2CATIAToFront\$|  inbound Msg2CATIAToFront\n  inbound $header|" \
    "$run/KlixV5/kprless/companion-scenario"
  sample_start_gateway > /dev/null
  sample_host --open Assembly.CATDrawing --open Assembly.CATProduct --printer PDFCreator \
    --answer 1 --answer 1 --answer 1 --settle 500 --limit 20 --staging "$run/work/files" > "$run/host-output"
  sample_stop_gateway
  if ! grep -Eq "^Message from the companion on the inbound field: $header( - |\$)" "$run/host-output"; then
    echo "  The companion's message never reached CATIA."
    failed+=("$header")
  elif [ "$sample_host_rc" != 0 ]; then
    tell_run "$run/host-output" "$header"
    echo "  CATIA did not end as it should (exit code $sample_host_rc)."
    failed+=("$header")
  else
    tell_run "$run/host-output" "$header"
  fi
done

echo
echo "Every run's whole account is in out/demo/<header>/host-output, the exchange files in out/demo/<header>/temp."
if [ "${#failed[@]}" != 0 ]; then
  echo "These runs did not end as they should: ${failed[*]}." >&2
  exit 1
fi
echo "The companion started all ${#headers[@]} command headers through the inbound field, one after the other."
