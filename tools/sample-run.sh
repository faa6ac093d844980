# Shared by tools/run.sh and tools/demo.sh (sourced, from the top folder): a working copy
# of the sample installation, the PDM side's gateway (the stand-in companion) started
# from its start script, the stand-in host run on a copy of the sample assembly, the
# companion's account of the exchange afterwards, and the roads of samples/roads.

# sample_prepare <folder>: the installation of samples/installation copied to <folder>/KlixV5,
# with a free loopback port for the companion, the temporary folder <folder>/temp, the
# user's profile <folder>/profile, CATIA's settings of samples/settings in <folder>/settings
# (its local cache <folder>/cache), CATIA's temporary folder <folder>/catia-temp, the work
# folders, the user's documents (samples/assembly) in <folder>/samples/assembly, the
# documents the user put into the import folder (samples/import) in <folder>/work/import,
# the PDM side's store (samples/pdm) in <folder>/pdm, and PageJoiner, once built, as the
# installation's "bin\WIN32\PageJoiner.exe"; exports what CATIA and the gateway read
# (KLIXV5_DIR, TEMP, TMP, USERPROFILE, CATTemp, CATMsgCatalogPath, RQ3_COMPANION).
sample_prepare() {
  local run=$1
  sample_run=$run
  sample_root=$(pwd)
  rm -rf "$run"
  mkdir -p "$run/temp" "$run/profile" "$run/cache" "$run/catia-temp" "$run/samples"
  cp -r samples/installation "$run/KlixV5"
  cp -r samples/settings "$run/settings"
  cp -r samples/assembly "$run/samples/assembly"
  cp -r samples/pdm "$run/pdm"
  sed -i "s|@RUN@|$run|g" "$run"/settings/*.CATSettings
  for folder in files import export config reference catalog; do mkdir -p "$run/work/$folder"; done
  cp -r samples/import/. "$run/work/import/"
  sed -i "s|@RUN@|$run|g" "$run"/work/import/*.CATProduct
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
  sed -i "s|@RUN@|$run|g; s|@PORT@|$sample_port|g" "$run/KlixV5/env/klix_var_env.xml" "$run/KlixV5/env/catia_env" \
    "$run/KlixV5/kprless/companion-scenario"
  export KLIXV5_DIR="$run/KlixV5" TEMP="$run/temp" TMP="$run/temp" USERPROFILE="$run/profile"
  export CATTemp="$run/catia-temp"
  export CATMsgCatalogPath="$run/KlixV5/resources/msgcatalog"
  export RQ3_COMPANION="$sample_root/build/platform/companion/rq3-companion"
}

# sample_start_gateway: the user has the PDM side running: its gateway listens before
# CATIA starts. What the companion says goes to kprless/companion-output.
sample_start_gateway() {
  "$KLIXV5_DIR/kprless/StartKprlessServer.bat" > "$KLIXV5_DIR/kprless/companion-output" 2>&1 &
  sample_gateway=$!
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$sample_port") 2> /dev/null; then break; fi
    sleep 0.1
  done
  echo "The PDM side's gateway listens on port $sample_port."
  echo
}

# sample_host <arguments...>: the stand-in CATIA, in the run folder, on its copy of the
# sample assembly with the add-in; sets sample_host_rc to its exit code.
sample_host() {
  set +e
  (cd "$sample_run" && "$sample_root/build/platform/host/rq3-host" --documents samples/assembly \
    --settings "$sample_run/settings" "$@")
  sample_host_rc=$?
  set -e
}

# sample_stop_gateway: CATIA's end asked the gateway to close; gives it a moment, then ends it.
sample_stop_gateway() {
  for _ in $(seq 50); do
    kill -0 "$sample_gateway" 2> /dev/null || break
    sleep 0.1
  done
  kill "$sample_gateway" 2> /dev/null || true
  wait "$sample_gateway" 2> /dev/null || true
}

# sample_tell_companion <shown folder>: the companion's record and what it said, in order.
sample_tell_companion() {
  local shown=$1
  echo
  echo "What the companion received and sent, in order ($shown/KlixV5/kprless/companion-record):"
  while IFS=$'\t' read -r connection channel text; do
    case "$channel" in
      inbound) echo "  set on CATIA's inbound field: $text" ;;
      progress) text=${text#msg@PB:from=CATIA::}; echo "  progress window: ${text%;}" ;;
      relay) echo "  page message: $text" ;;
      *) echo "  request on connection $connection: ${text//__param__/ | }" ;;
    esac
  done < "$KLIXV5_DIR/kprless/companion-record"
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
  ' "samples/roads/$1.roads" | sed "s|@RUN@|$sample_run|g"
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
