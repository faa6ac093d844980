#!/usr/bin/env bash
# Every road of the add-in end to end: the PDM side starts each command header the add-in
# makes by setting "Mav2<command>" on CATIA's hidden inbound field, and plays its side of
# the road as a real PDM does. Builds the stand-in host (CATIA), the stand-in companion
# (the PDM side) and PageJoiner, has the host list the add-in's command headers, then runs
# each road of samples/roads (one file per family of roads, told in docs/layout.md), a few
# at a time, each in a fresh working copy of the sample installation in out/demo/<header>:
# the user's first acts in CATIA (the documents opened, the selection), the PDM side's
# gateway started from its start script with the sample scenario and the road's part of
# it (what the road reads, written before the header starts, and the PDM's answers), the
# host on the copy of the sample assembly. What the road did is told after each, from the
# header's start on: its requests, dialogs and their answers, scripts, files, the add-in's
# error records (those that mean a failure in full, the others counted in one line; the
# error handler's warnings on its catalogue, each once with its count), and its Outcome
# line, which the demo checks against what the road must do (the road's "outcome"); a road
# whose account holds an error record that means a failure does its work only when the
# road names that record as expected, with its reason. The whole account of a road is in out/demo/<header>/host-output,
# the companion's in out/demo/<header>/KlixV5/kprless. It exits with 0 only when every
# header has a road and every road did its work; otherwise it names those that did not and why.
# A road ends once the companion says that its scenario is over and the host has nothing
# left to do; a gateway the road's CATIA keeps open is stopped then. One demo at a time:
# another refuses and leaves the running one's out/demo as it is; on an interrupt the
# programs of every road are stopped and it says that out/demo is incomplete. RQ3_OUT and
# RQ3_INSTALLATION as for tools/run.sh (tools/sample-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sample-run.sh
sample_lock demo || exit 1
demo=$sample_out/demo
shown=$(sample_shown "$demo")
sample_guard demo "$demo"
sample_check_installation || exit 1
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner rq3-error-records
echo "Built the stand-in host and companion and PageJoiner in build/."
echo
began=$(date +%s.%N)

# The headers, as the host lists them once the add-ins have started.
sample_making=1
rm -rf "$demo"
sample_prepare "$demo/headers"
if ! sample_start_gateway > /dev/null; then
  echo "The PDM side's gateway did not start: $sample_gateway_failure." \
    "The whole account is in $shown/headers/KlixV5/kprless/companion-output." >&2
  exit 1
fi
sample_host "$demo/headers/host-output" --open Assembly.CATProduct --toolbars --settle 300
sample_stop_gateway
mapfile -t headers < <(sed -n 's/^  \(Mav2[^:]*\): .*/\1/p' "$demo/headers/host-output")
if [ "${#headers[@]}" = 0 ] || [ "$sample_host_rc" != 0 ]; then
  echo "The host listed no command header (exit code $sample_host_rc)." \
    "The whole account is in $shown/headers/host-output." >&2
  exit 1
fi
mapfile -t roads < <(sample_roads)
echo "The add-in makes ${#headers[@]} command headers; samples/roads holds ${#roads[@]} roads."

# What a run told from the PDM side's start of the road on (its first command header on
# the inbound field): the lines a user reads (not the progress window's, the lock's
# parameters or an empty staging folder). The error handler's warnings on its catalogue come first, each once with
# how often it came, wherever the run told them.
tell_run() {
  local output=$1
  awk '
    /^EMHManager::readLine Warning/ { if (!($0 in warned)) order[++kinds] = $0; warned[$0]++ }
    END {
      for (k = 1; k <= kinds; k++)
        printf "  %s (%s)\n", order[k], warned[order[k]] == 1 ? "once" : warned[order[k]] " times"
    }
  ' "$output"
  awk '
    /^Message from the companion on the inbound field: Mav2/ { on = 1 }
    !on || /^Progress window:/ || /^CATIA is idle\.$/ || /^Nothing was written into the staging folder/ { next }
    /^EMHManager::readLine Warning/ { next }
    /^Closing CATIA\./ { exit }
    /^Request to the companion: LockSocketServerCommand \(/ { sub(/ \(.*\) - /, " - ") }
    { print "  " $0 }
  ' "$output"
}

# weigh_records <family> <header>: what tell_run told on its input, with the add-in's error
# records as a user reads them (build/platform/host/rq3-error-records): those that mean no
# failure counted in one line (each one stays in the road's host-output), the others in
# full, one the road names as expected ("expected <record> -- <reason>") with its reason.
# Its exit code: 0 when no record means a failure the road does not expect, 1 when one
# does, 2 when the road names an expected record it cannot read.
weigh_records() {
  sed 's/^  //' | "$sample_root/build/platform/host/rq3-error-records" --account "$shown/$2/host-output" \
    --expected <(sample_road_part "$1" "$2" expected) 2>&1 | sed 's/^/  /'
}

# road_verdict <family> <header> <run folder> <records>: "did its work", or why the road did
# not, from what the road must do (samples/roads), its account (<run>/host-output), the
# host's exit code (sample_host_rc) and weigh_records' exit code on its account.
road_verdict() {
  local family=$1 header=$2 run=$3 records=$4 expected outcome cannot
  expected=$(sample_road_outcome "$family" "$header")
  cannot=$(sample_road_part "$family" "$header" cannot)
  outcome=$(grep '^Outcome: ' "$run/host-output" | tail -1 || true)
  if [ -n "$cannot" ]; then
    echo "cannot do its work here: $cannot"
  elif ! grep -qE "^Command header $header started" "$run/host-output"; then
    echo "its command header never started"
  elif [ "$sample_host_rc" != 0 ]; then
    echo "CATIA did not end as it should (exit code $sample_host_rc)"
  elif [ -z "$expected" ]; then
    echo "samples/roads says nothing of what it must do"
  # A backslash in an outcome is the character itself, never an escape of the pattern.
  elif [[ "${outcome//\\//}" != ${expected//\\//} ]]; then
    printf 'its outcome should read "%s"\n' "$expected"
  elif [ "$records" = 1 ]; then
    echo "its account holds error records of the add-in that mean a failure and that samples/roads does not name as expected"
  elif [ "$records" != 0 ]; then
    echo "samples/roads names an expected error record without its reason (see its account)"
  else
    echo "did its work"
  fi
}

# run_road <family> <header>: one road in out/demo/<header>; its account in "account", and
# "verdict" holds "did its work" or why not. Interrupted or stopped, it stops its programs
# first (its gateway does not end on an interrupt by itself).
run_road() {
  local family=$1 header=$2 run="$demo/$2" start records=0
  sample_jobs=()
  trap 'sample_stop_programs; exit 143' INT TERM HUP
  start=$(date +%s.%N)
  sample_prepare "$run" > /dev/null
  sample_road_scenario "$family" "$header"
  if ! sample_start_gateway > /dev/null; then
    echo "its gateway did not start: $sample_gateway_failure" > "$run/verdict"
    printf '\n== %s (%s): the PDM side could not start the road\n' "$header" "$family" > "$run/account"
    return
  fi
  # shellcheck disable=SC2046 # the user's acts are words without blanks
  sample_host "$run/host-output" $(sample_road_part "$family" "$header" user) --printer PDFCreator --settle 500 \
    --limit 30 --staging "$run/work/files"
  sample_stop_gateway
  {
    echo
    echo "== $header ($family): the PDM side sets \"$header\" on CATIA's inbound field"
    sed -n 's/^\(The user .*\)/  \1/p' "$run/host-output"
    tell_run "$run/host-output" | weigh_records "$family" "$header" || records=$?
    if ! grep -qE "^Command header $header started" "$run/host-output"; then
      echo "  The command header $header never started."
    fi
    awk -v a="$(date +%s.%N)" -v b="$start" -v rc="$sample_host_rc" 'BEGIN { printf "  (%.1f s, exit code %s)\n", a - b, rc }'
  } > "$run/account"
  road_verdict "$family" "$header" "$run" "$records" > "$run/verdict"
}

jobs=${DEMO_JOBS:-4}
# wait_road: waits until one of the running roads has ended and takes it off sample_jobs,
# so that an interrupt stops only roads that run.
wait_road() {
  local ended= i
  wait -n -p ended "${sample_jobs[@]}" || true
  if [ -z "$ended" ]; then # none of them is a job of this shell any more
    sample_jobs=()
    return
  fi
  for i in "${!sample_jobs[@]}"; do
    if [ "${sample_jobs[$i]}" = "$ended" ]; then unset "sample_jobs[$i]"; fi
  done
}
for entry in "${roads[@]}"; do
  while [ "${#sample_jobs[@]}" -ge "$jobs" ]; do wait_road; done
  # shellcheck disable=SC2086 # the family and the header, two words
  run_road $entry &
  sample_jobs+=($!)
done
while [ "${#sample_jobs[@]}" != 0 ]; do wait_road; done

failed=()
cannot=()
for entry in "${roads[@]}"; do
  header=${entry#* }
  cat "$demo/$header/account"
  verdict=$(cat "$demo/$header/verdict" 2> /dev/null || echo "it did not run")
  if [ "$verdict" = "did its work" ]; then
    echo "  The road did its work."
  elif [ "${verdict#cannot do its work here}" != "$verdict" ]; then
    echo "  The road $verdict (README: What it does not do)."
    cannot+=("$header")
  else
    echo "  The road did NOT do its work: $verdict."
    failed+=("$header: $verdict")
  fi
done
# Read from a string, not a pipe: grep -q leaves at its first match, and the writer's
# broken pipe would fail the test under pipefail.
listed=$(printf '%s\n' "${roads[@]}")
for header in "${headers[@]}"; do
  if ! grep -q " $header\$" <<< "$listed"; then failed+=("$header: samples/roads has no road for it"); fi
done

echo
awk -v a="$(date +%s.%N)" -v b="$began" -v shown="$shown" \
  'BEGIN { printf "Every road'"'"'s whole account is in %s/<header>/host-output; the demo took %.0f s.\n", shown, a - b }'
if [ "${#failed[@]}" != 0 ]; then
  echo "These roads did not do their work:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
if [ "${#cannot[@]}" != 0 ]; then
  echo "These roads cannot do their work here (README: What it does not do): ${cannot[*]}."
  echo "All $((${#roads[@]} - ${#cannot[@]})) other roads did their work."
else
  echo "All ${#roads[@]} roads did their work."
fi
