#!/usr/bin/env bash
# The add-in at work, as far as it is built: builds the stand-in host (CATIA)
# and the stand-in companion (the PDM side), makes a working copy of the sample
# installation in out/demo, starts the PDM side's gateway from the installation's
# start script, and runs the host on the sample assembly with one command. The
# host tells what happened; then the companion's record of the exchange is shown.
# The exchange files are in out/demo/temp, the record in
# out/demo/KlixV5/kprless/companion-record.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion
echo "Built the stand-in host and companion in build/."

run="$root/out/demo"
rm -rf "$run"
mkdir -p "$run/temp" "$run/profile"
cp -r samples/installation "$run/KlixV5"
for folder in files import export config reference catalog; do mkdir -p "$run/work/$folder"; done

# A free port on loopback for the companion.
port=0
for candidate in $(shuf -i 20000-30000 -n 50); do
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2> /dev/null; then
    port=$candidate
    break
  fi
done
if [ "$port" = 0 ]; then
  echo "No free port found for the companion." >&2
  exit 1
fi
sed -i "s|@RUN@|$run|g; s|@PORT@|$port|g" "$run/KlixV5/env/klix_var_env.xml" "$run/KlixV5/env/catia_env"

export KLIXV5_DIR="$run/KlixV5" TEMP="$run/temp" TMP="$run/temp" USERPROFILE="$run/profile"
export CATMsgCatalogPath="$run/KlixV5/resources/msgcatalog"
export RQ3_COMPANION="$root/build/platform/companion/rq3-companion"

# The user has the PDM side running: its gateway listens before CATIA starts.
"$KLIXV5_DIR/kprless/StartKprlessServer.bat" &
gateway=$!
for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2> /dev/null; then break; fi
  sleep 0.1
done
echo "The PDM side's gateway listens on port $port."
echo

set +e
build/platform/host/rq3-host --documents samples/assembly \
  --open Assembly.CATProduct --open Assembly.CATDrawing \
  --header Mav2HighlightSelected RQ3CAACmdCATScript Mav2HighlightSelected \
  --run Mav2HighlightSelected
rc=$?
set -e

# CATIA's end asked the gateway to close; give it a moment, then end it.
for _ in $(seq 50); do
  kill -0 "$gateway" 2> /dev/null || break
  sleep 0.1
done
kill "$gateway" 2> /dev/null || true
wait "$gateway" 2> /dev/null || true

echo
echo "What the companion received and sent, in order (out/demo/KlixV5/kprless/companion-record):"
while IFS=$'\t' read -r connection channel text; do
  case "$channel" in
    inbound) echo "  set on CATIA's inbound field: $text" ;;
    progress) echo "  progress window: $text" ;;
    relay) echo "  page message: $text" ;;
    *) echo "  request on connection $connection: ${text//__param__/ | }" ;;
  esac
done < "$KLIXV5_DIR/kprless/companion-record"
echo
echo "The exchange files are in out/demo/temp."
exit $rc
