# Shared by tools/run.sh and tools/demo.sh (sourced, from the top folder): a working copy
# of the sample installation, the PDM side's gateway (the stand-in companion) started
# from its start script, the stand-in host run on a copy of the sample assembly, the
# companion's account of the exchange afterwards, and the roads of samples/roads; one run
# of each script at a time, and the programs a run started stopped by their ids however
# it ends.
#
# RQ3_OUT names the folder the runs are made in (default out), RQ3_INSTALLATION the
# installation they copy (default samples/installation).
sample_root=$(pwd)
sample_out=$(realpath -m "${RQ3_OUT:-out}")
sample_installation=$(realpath -m "${RQ3_INSTALLATION:-samples/installation}")
sample_jobs=()
# The lock's descriptor (sample_lock), which the programs are started without: none yet.
exec {sample_lock_fd}< /dev/null

# sample_shown <path>: the path as a user reads it, from the top folder when it is in it.
sample_shown() {
  case "$1" in
    "$sample_root"/*) echo "${1#"$sample_root"/}" ;;
    *) echo "$1" ;;
  esac
}

# sample_lock <name>: only one tools/<name>.sh at a time in the output folder: the lock
# file <name>.lock there (flock), held while the script runs, with its process id in it.
# Another run refuses with one line and leaves the running one's folder as it is. The
# programs a run starts do not hold the lock.
sample_lock() {
  local name=$1 file holder
  mkdir -p "$sample_out"
  file=$sample_out/$name.lock
  exec {sample_lock_fd}>&-
  exec {sample_lock_fd}<> "$file"
  if ! flock -n "$sample_lock_fd"; then
    holder=$(cat "$file" 2> /dev/null || true)
    echo "Another tools/$name.sh${holder:+ (process $holder)} is running in $(sample_shown "$sample_out/$name"):" \
      "it is left as it is; run this again once it has ended." >&2
    return 1
  fi
  echo "$$" > "$file"
}

# sample_guard <what> <folder>: however the script ends, the programs it started (the
# host, the gateway, sample_jobs) are stopped by their ids; on an interrupt (Ctrl-C, TERM,
# HUP) it ends with one line that says so and that <folder> is incomplete, once the script
# has begun to make it anew (sample_making), or as it was before (exit code 130).
sample_guard() {
  sample_guard_what=$1
  sample_guard_folder=$2
  sample_making=
  trap sample_interrupted INT TERM HUP
  trap sample_stop_programs EXIT
}

sample_interrupted() {
  local folder
  trap '' INT TERM HUP
  sample_stop_programs
  folder=$(sample_shown "$sample_guard_folder")
  if [ -n "$sample_making" ]; then folder="$folder is incomplete"; else folder="$folder is as it was"; fi
  echo "The $sample_guard_what was interrupted: the programs it started are stopped, and $folder." >&2
  exit 130
}

# sample_stop_programs: the jobs, the host and the gateway still running, ended (TERM)
# and waited for; then the copy of the host's account that is shown, once it has all.
sample_stop_programs() {
  local pid
  for pid in "${sample_jobs[@]}" ${sample_host_pid:-} ${sample_gateway:-}; do
    kill -TERM "$pid" 2> /dev/null || true
  done
  for pid in "${sample_jobs[@]}" ${sample_host_pid:-} ${sample_gateway:-} ${sample_shown_pid:-}; do
    wait "$pid" 2> /dev/null || true
  done
  sample_jobs=()
  sample_host_pid=
  sample_gateway=
  sample_shown_pid=
}

# sample_alive <pid>: whether that child still runs (not a child that has ended unwaited).
sample_alive() {
  local state=
  read -r _ _ state _ 2> /dev/null < "/proc/$1/stat" || return 1
  [ "$state" != Z ] && [ "$state" != X ]
}

# sample_check_installation: the installation to copy is a folder; otherwise says so.
sample_check_installation() {
  if [ ! -d "$sample_installation" ]; then
    echo "The installation to copy, $(sample_shown "$sample_installation")${RQ3_INSTALLATION:+ (RQ3_INSTALLATION)}," \
      "does not exist: nothing was run." >&2
    return 1
  fi
}

# sample_prepare <folder>: the installation (samples/installation) copied to <folder>/KlixV5,
# with a free loopback port for the companion, the temporary folder <folder>/temp, the
# user's profile <folder>/profile, CATIA's settings of samples/settings in <folder>/settings
# (its local cache <folder>/cache), CATIA's temporary folder <folder>/catia-temp, the work
# folders, the user's documents (samples/assembly) in <folder>/samples/assembly, the
# documents the user put into the import folder (samples/import) in <folder>/work/import,
# the PDM side's store (samples/pdm) in <folder>/pdm, and PageJoiner, once built, as the
# installation's "bin\WIN32\PageJoiner.exe"; exports what CATIA and the gateway read
# (KLIXV5_DIR, TEMP, TMP, USERPROFILE, CATTemp, CATMsgCatalogPath, RQ3_COMPANION).
sample_prepare() {
  local run=$1 file
  sample_run=$run
  # The folder as a replacement of sed, whatever characters its name holds.
  sample_run_text=$(printf '%s' "$run" | sed 's/[\\&|]/\\&/g')
  rm -rf "$run"
  mkdir -p "$run/temp" "$run/profile" "$run/cache" "$run/catia-temp" "$run/samples"
  cp -r "$sample_installation" "$run/KlixV5"
  cp -r samples/settings "$run/settings"
  cp -r samples/assembly "$run/samples/assembly"
  cp -r samples/pdm "$run/pdm"
  sed -i "s|@RUN@|$sample_run_text|g" "$run"/settings/*.CATSettings
  for folder in files import export config reference catalog; do mkdir -p "$run/work/$folder"; done
  cp -r samples/import/. "$run/work/import/"
  sed -i "s|@RUN@|$sample_run_text|g" "$run"/work/import/*.CATProduct
  if [ -x build/src/page-joiner/PageJoiner/PageJoiner ]; then
    mkdir -p "$run/KlixV5/bin/WIN32"
    cp build/src/page-joiner/PageJoiner/PageJoiner "$run/KlixV5/bin/WIN32/PageJoiner.exe"
  fi
  sample_port=0
  for candidate in $(shuf -i 20000-30000 -n 50); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2> /dev/null; then
      sample_port=$candidate
      break
    fi
  done
  if [ "$sample_port" = 0 ]; then
    echo "No free port found for the companion." >&2
    return 1
  fi
  for file in "$run/KlixV5/env/klix_var_env.xml" "$run/KlixV5/env/catia_env" "$run/KlixV5/kprless/companion-scenario"; do
    if [ -f "$file" ]; then sed -i "s|@RUN@|$sample_run_text|g; s|@PORT@|$sample_port|g" "$file"; fi
  done
  export KLIXV5_DIR="$run/KlixV5" TEMP="$run/temp" TMP="$run/temp" USERPROFILE="$run/profile"
  export CATTemp="$run/catia-temp"
  export CATMsgCatalogPath="$run/KlixV5/resources/msgcatalog"
  export RQ3_COMPANION="$sample_root/build/platform/companion/rq3-companion"
}

# sample_start_gateway: the user has the PDM side running: its gateway listens before
# CATIA starts. What the companion says goes to kprless/companion-output. Returns once its
# port answers (looked at every 10 ms); when the gateway ends first, or does not listen
# within 10 s, sample_gateway_failure says why, in the companion's own words, and it
# returns 1.
sample_start_gateway() {
  local output=$KLIXV5_DIR/kprless/companion-output tries=0 rc=0 said
  sample_gateway_failure=
  "$KLIXV5_DIR/kprless/StartKprlessServer.bat" > "$output" 2>&1 {sample_lock_fd}>&- &
  sample_gateway=$!
  until (exec 3<>"/dev/tcp/127.0.0.1/$sample_port") 2> /dev/null; do
    if ! sample_alive "$sample_gateway"; then
      wait "$sample_gateway" || rc=$?
      sample_gateway=
      said=$(sed -e '/^$/d' "$output" | paste -sd ';' | sed 's/;/; /g')
      sample_gateway_failure="it ended with exit code $rc before it listened on port $sample_port: ${said:-it said nothing}"
      return 1
    fi
    if [ $((tries += 1)) -gt 1000 ]; then
      sample_gateway_failure="it did not listen on port $sample_port within 10 s"
      return 1
    fi
    sleep 0.01
  done
  echo "The PDM side's gateway listens on port $sample_port."
  echo
}

# sample_host <output> <arguments...>: the stand-in CATIA, in the run folder, on its copy of
# the sample assembly with the add-in; its account (standard output and error) goes to
# <output>, and with sample_show set it is shown too, line by line as it comes. Sets
# sample_host_rc to its exit code.
sample_host() {
  local output=$1 shown
  shift
  sample_host_output=$output
  sample_host_rc=0
  if [ -n "${sample_show:-}" ]; then
    # Shown as a user reads it: the error records that mean no failure counted in one line.
    exec {shown}> >(tee "$output" | "$sample_root/build/platform/host/rq3-error-records" \
      --account "$(sample_shown "$output")" || true)
    sample_shown_pid=$!
  else
    exec {shown}> "$output"
  fi
  (cd "$sample_run" && exec "$sample_root/build/platform/host/rq3-host" --documents samples/assembly \
    --settings "$sample_run/settings" "$@" {sample_lock_fd}>&-) >&"$shown" 2>&1 {shown}>&- &
  sample_host_pid=$!
  exec {shown}>&-
  wait "$sample_host_pid" || sample_host_rc=$?
  sample_host_pid=
  if [ -n "${sample_shown_pid:-}" ]; then
    wait "$sample_shown_pid" || true
    sample_shown_pid=
  fi
}

# sample_stop_gateway: once CATIA has asked the gateway to close, it ends by itself (looked
# at after a millisecond, then every 10 ms, 5 s at most); a gateway that CATIA keeps open (as
# a batch CATIA does) is ended at once.
sample_stop_gateway() {
  local tries=0
  [ -n "${sample_gateway:-}" ] || return 0
  if grep -q "^Request to the companion: CloseKPRLessServer" "$sample_host_output" 2> /dev/null; then
    sleep 0.001
    while sample_alive "$sample_gateway" && [ $((tries += 1)) -le 500 ]; do sleep 0.01; done
  fi
  kill "$sample_gateway" 2> /dev/null || true
  wait "$sample_gateway" 2> /dev/null || true
  sample_gateway=
}

# sample_tell_companion <shown folder>: the companion's record and what it said, in order.
sample_tell_companion() {
  local shown=$1 record=$KLIXV5_DIR/kprless/companion-record
  echo
  if [ ! -f "$record" ]; then
    echo "The companion received nothing and sent nothing (there is no $shown/KlixV5/kprless/companion-record)."
  else
    echo "What the companion received and sent, in order ($shown/KlixV5/kprless/companion-record):"
    while IFS=$'\t' read -r connection channel text; do
      case "$channel" in
        inbound) echo "  set on CATIA's inbound field: $text" ;;
        progress) text=${text#msg@PB:from=CATIA::}; echo "  progress window: ${text%;}" ;;
        relay) echo "  page message: $text" ;;
        *) echo "  request on connection $connection: ${text//__param__/ | }" ;;
      esac
    done < "$record"
  fi
  if [ -s "$KLIXV5_DIR/kprless/companion-output" ]; then
    echo "What the companion said ($shown/KlixV5/kprless/companion-output):"
    sed 's/^/  /' "$KLIXV5_DIR/kprless/companion-output"
  fi
}

# ---- The roads (samples/roads/<family>.roads, the format told in samples/roads/README) ----

# sample_roads: each road as "<family> <header>", in the files' order.
sample_roads() {
  local file
  for file in samples/roads/*.roads; do
    awk -v family="$(basename "$file" .roads)" '$1 == "road" { print family " " $2 }' "$file"
  done
}

# sample_road_part <family> <header> <part>: the lines of one part of the road ("user",
# "before", "start", "outcome", "cannot", "expected", or "rules" for the rest), without the
# part's word, the run folder in place of @RUN@.
sample_road_part() {
  awk -v road="$2" -v part="$3" '
    /^[[:space:]]*#/ || /^[[:space:]]*$/ { next }
    $1 == "road" { on = ($2 == road); next }
    !on { next }
    $1 == "user" || $1 == "before" || $1 == "start" || $1 == "outcome" || $1 == "cannot" || $1 == "expected" {
      if ($1 == part) { sub(/^[[:space:]]*[a-z]+[[:space:]]+/, ""); print }
      next
    }
    part == "rules" { print }
  ' "samples/roads/$1.roads" | sed "s|@RUN@|$sample_run_text|g"
}

# sample_road_scenario <family> <header>: the road's part of the companion's scenario,
# put before the installation's own rules: the PDM side's acts once the add-in has
# recorded its inbound field (what the road reads, then the texts that start it), and
# its answers to the road's requests.
sample_road_scenario() {
  local family=$1 header=$2 scenario=$KLIXV5_DIR/kprless/companion-scenario
  {
    echo "# The road $header"
    echo "on @inbound-field"
    sample_road_part "$family" "$header" before | sed 's/^/  /'
    if [ -n "$(sample_road_part "$family" "$header" start)" ]; then
      sample_road_part "$family" "$header" start | sed 's/^/  inbound /'
    else
      printf '  inbound Msg2CATIAToFront\n  inbound %s\n' "$header"
    fi
    sample_road_part "$family" "$header" rules
    echo
    cat "$scenario"
  } > "$scenario.road"
  mv "$scenario.road" "$scenario"
}

# sample_road_outcome <family> <header>: what the road's Outcome line must read (a shell pattern).
sample_road_outcome() {
  sample_road_part "$1" "$2" outcome
}
