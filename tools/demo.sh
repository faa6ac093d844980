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
# error records (those that mean a failure in full, the others counted in one line), and its
# Outcome line, which the demo checks against what the road must do (the road's "outcome");
# a road whose account holds an error record that means a failure does its work only when
# the road names that record as expected, with its reason. The whole account of a road is in
# out/demo/<header>/host-output, the companion's in out/demo/<header>/KlixV5/kprless. It
# exits with 0 only when every header has a road and every road did its work; otherwise it
# names those that did not and why.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/sample-run.sh
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion PageJoiner rq3-error-records
echo "Built the stand-in host and companion and PageJoiner in build/."
echo
began=$(date +%s.%N)

# The headers, as the host lists them once the add-ins have started.
rm -rf out/demo
sample_prepare "$root/out/demo/headers"
sample_start_gateway > /dev/null
sample_host --open Assembly.CATProduct --toolbars --settle 300 > out/demo/headers/host-output
sample_stop_gateway
mapfile -t headers < <(sed -n 's/^  \(Mav2[^:]*\): .*/\1/p' out/demo/headers/host-output)
if [ "${#headers[@]}" = 0 ] || [ "$sample_host_rc" != 0 ]; then
  echo "The host listed no command header (out/demo/headers/host-output)." >&2
  exit 1
fi
mapfile -t roads < <(sample_roads)
echo "The add-in makes ${#headers[@]} command headers; samples/roads holds ${#roads[@]} roads."

# What a run told from the PDM side's start of the road on (its first command header on
# the inbound field): the lines a user reads (not the progress window's, the lock's
# parameters or an empty staging folder).
tell_run() {
  local output=$1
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
  sed 's/^  //' | "$root/build/platform/host/rq3-error-records" --account "out/demo/$2/host-output" \
    --expected <(sample_road_part "$1" "$2" expected) 2>&1 | sed 's/^/  /'
}

# run_road <family> <header>: one road in out/demo/<header>; its account in "account", and
# "verdict" holds "did its work" or why not.
run_road() {
  local family=$1 header=$2 run="$root/out/demo/$2" start outcome expected said cannot records=0
  start=$(date +%s.%N)
  sample_prepare "$run" > /dev/null
  sample_road_scenario "$family" "$header"
  sample_start_gateway > /dev/null
  # shellcheck disable=SC2046 # the user's acts are words without blanks
  sample_host $(sample_road_part "$family" "$header" user) --printer PDFCreator --settle 500 --limit 30 \
    --staging "$run/work/files" > "$run/host-output" 2>&1
  sample_stop_gateway
  expected=$(sample_road_outcome "$family" "$header")
  cannot=$(sample_road_part "$family" "$header" cannot)
  outcome=$(grep '^Outcome: ' "$run/host-output" | tail -1 || true)
  said=$(grep -E "^Command header $header started" "$run/host-output" || true)
  {
    echo
    echo "== $header ($family): the PDM side sets \"$header\" on CATIA's inbound field"
    sed -n 's/^\(The user .*\)/  \1/p' "$run/host-output"
    tell_run "$run/host-output" | weigh_records "$family" "$header" || records=$?
    if [ -z "$said" ]; then echo "  The command header $header never started."; fi
    awk -v a="$(date +%s.%N)" -v b="$start" -v rc="$sample_host_rc" 'BEGIN { printf "  (%.1f s, exit code %s)\n", a - b, rc }'
  } > "$run/account"
  if [ -n "$cannot" ]; then
    echo "cannot do its work here: $cannot" > "$run/verdict"
  elif [ -z "$said" ]; then
    echo "its command header never started" > "$run/verdict"
  elif [ "$sample_host_rc" != 0 ]; then
    echo "CATIA did not end as it should (exit code $sample_host_rc)" > "$run/verdict"
  elif [ -z "$expected" ]; then
    echo "samples/roads says nothing of what it must do" > "$run/verdict"
  # A backslash in an outcome is the character itself, never an escape of the pattern.
  elif [[ "${outcome//\\//}" == ${expected//\\//} ]]; then
    echo "did its work" > "$run/verdict"
  else
    printf 'its outcome should read "%s"' "$expected" > "$run/verdict"
  fi
  if [ "$(cat "$run/verdict")" = "did its work" ] && [ "$records" != 0 ]; then
    if [ "$records" = 1 ]; then
      echo "its account holds error records of the add-in that mean a failure and that samples/roads does not name as expected" > "$run/verdict"
    else
      echo "samples/roads names an expected error record without its reason (see its account)" > "$run/verdict"
    fi
  fi
}

jobs=${DEMO_JOBS:-4}
for entry in "${roads[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  (run_road $entry) &
done
wait

failed=()
cannot=()
for entry in "${roads[@]}"; do
  header=${entry#* }
  cat "out/demo/$header/account"
  verdict=$(cat "out/demo/$header/verdict" 2> /dev/null || echo "it did not run")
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
awk -v a="$(date +%s.%N)" -v b="$began" \
  'BEGIN { printf "Every road'"'"'s whole account is in out/demo/<header>/host-output; the demo took %.0f s.\n", a - b }'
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
