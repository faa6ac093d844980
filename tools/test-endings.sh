#!/usr/bin/env bash
# How tools/run.sh and tools/demo.sh end when something is wrong: each case runs the script
# in a folder of its own (RQ3_OUT) on a copy of the sample installation with one fault
# (RQ3_INSTALLATION) and checks its exit code, its last line, and that no program it
# started is left running. The cases: no companion (its port taken out of the variable
# file), a broken variable file, a missing setting, a missing installation, a missing
# error catalogue, an interrupt, and a second run while one runs (for both scripts).
# Builds what the scripts build, in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
out=$work/out
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -TERM "$pid" 2> /dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export RQ3_OUT=$out
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# installation <name> <sed script> <file>: a copy of the sample installation with one file
# changed; its folder is printed.
installation() {
  local folder=$work/$1
  cp -r samples/installation "$folder"
  if [ -n "$2" ]; then sed -i "$2" "$folder/$3"; fi
  echo "$folder"
}

# expect <case> <log> <exit code wanted> <exit code> <last line wanted, a shell pattern>
# [<job that must still run>]: without such a job no program of a run may be left.
expect() {
  local name=$1 log=$2 want=$3 got=$4 line=$5 running=${6:-} last left before=$failures
  last=$(tail -n 1 "$log")
  if [ "$got" != "$want" ]; then fail "$name: exit code $got, not $want"; fi
  # shellcheck disable=SC2053 # the line wanted is a pattern
  if [[ "$last" != $line ]]; then fail "$name: the last line is \"$last\", not \"$line\""; fi
  if [ -n "$running" ]; then
    if ! kill -0 "$running" 2> /dev/null; then fail "$name: the run that was running has ended"; fi
  elif left=$(pgrep -af -- "$work/"); then
    fail "$name: programs of the run are left running: $left"
  fi
  if [ "$failures" != "$before" ]; then
    sed 's/^/    /' "$log" | tail -n 30 >&2
  else
    echo "ok: $name"
  fi
}

# until_seen <file> <text>: waits, 60 s at most, until the file holds the text.
until_seen() {
  local tries=0
  until grep -qF -- "$2" "$1" 2> /dev/null; do
    if [ $((tries += 1)) -gt 3000 ]; then
      fail "\"$2\" never came in $1"
      return 1
    fi
    sleep 0.02
  done
}

# run_case <case> <installation> <exit code wanted> <last line wanted>
run_case() {
  local rc=0
  RQ3_INSTALLATION=$2 bash tools/run.sh > "$work/$1.log" 2>&1 || rc=$?
  expect "$1" "$work/$1.log" "$3" "$rc" "$4"
}

# Built first, so that every case finds it done.
bash tools/run.sh > "$work/first.log" 2>&1 || { cat "$work/first.log" >&2; exit 1; }
shown=$out/run

run_case "no companion" "$(installation noport '/Klix_socket_port/d' env/klix_var_env.xml)" 1 \
  "The PDM side's gateway did not start: it ended with exit code 2 before it listened on port * rq3-companion: no port. The whole account is in $shown/KlixV5/kprless/companion-output."
run_case "broken variable file" "$(installation broken 's|</KLIX_VAR_ENV>|<Klix_|' env/klix_var_env.xml)" 1 \
  "The save did not end as it should: the add-in stopped it, telling \"The installation's variable file is not valid.\". The whole account is in $shown/host-output."
run_case "missing setting" "$(installation nofiles '/Klix_files_dir/d' env/klix_var_env.xml)" 1 \
  "The save did not end as it should: the add-in stopped it, telling \"The configuration has no value for Klix_files_dir.\". The whole account is in $shown/host-output."
run_case "missing installation" "$work/no-such-installation" 1 \
  "The installation to copy, $work/no-such-installation (RQ3_INSTALLATION), does not exist: nothing was run."
catalogue=$(installation nocatalogue "" "")
rm "$catalogue/messages/syslog/error_codes_catia.csv"
run_case "missing error catalogue" "$catalogue" 0 "The save ended: *"
line=$(tail -n 2 "$work/missing error catalogue.log" | head -n 1)
if [[ "$line" != "The add-in's error handler could not start: Error opening file : "*"error_codes_catia.csv." ]]; then
  fail "missing error catalogue: the error handler's line is \"$line\""
fi

# A run that waits: the Save Manager is shown and never closed.
waiting=$(installation waiting '/^  navigate$/d; /^  close save$/d' kprless/companion-scenario)

# start_waiting <script> <log>: the script started as a job of its own (its own process
# group, as a terminal starts it), on the installation that waits; its id in "job".
start_waiting() {
  set -m
  RQ3_INSTALLATION=$waiting bash "tools/$1.sh" > "$2" 2>&1 &
  job=$!
  set +m
  started+=("$job")
}

# interrupt <job>: Ctrl-C, to every process of the job's group; its exit code in "rc".
interrupt() {
  rc=0
  kill -INT -- "-$1"
  wait "$1" || rc=$?
  started=()
}

rm -rf "$out/run"
start_waiting run "$work/interrupted.log"
first=$job
until_seen "$out/run/host-output" "Request to the companion: SaveManagerCommand"
rc=0
RQ3_INSTALLATION=$waiting bash tools/run.sh > "$work/second.log" 2>&1 || rc=$?
expect "second run" "$work/second.log" 1 "$rc" \
  "Another tools/run.sh (process $first) is running in $shown: it is left as it is; run this again once it has ended." \
  "$first"
if ! grep -q "Request to the companion: SaveManagerCommand" "$out/run/host-output"; then
  fail "second run: the running one's out/run was touched"
fi
interrupt "$first"
expect "interrupt" "$work/interrupted.log" 130 "$rc" \
  "The run was interrupted: the programs it started are stopped, and $shown is incomplete."

# The demo: its save roads wait, the others run on until the interrupt.
rm -rf "$out/demo"
start_waiting demo "$work/demo.log"
first=$job
until_seen "$out/demo/Mav2Save/host-output" "Request to the companion: SaveManagerCommand"
rc=0
RQ3_INSTALLATION=$waiting bash tools/demo.sh > "$work/second-demo.log" 2>&1 || rc=$?
expect "second demo" "$work/second-demo.log" 1 "$rc" \
  "Another tools/demo.sh (process $first) is running in $out/demo: it is left as it is; run this again once it has ended." \
  "$first"
interrupt "$first"
expect "interrupted demo" "$work/demo.log" 130 "$rc" \
  "The demo was interrupted: the programs it started are stopped, and $out/demo is incomplete."

if [ "$failures" != 0 ]; then
  echo "$failures of the endings are not as they should be." >&2
  exit 1
fi
echo "Every ending says what went wrong, and no program of a run is left running."
