#!/usr/bin/env bash
# The add-in's inbound channel at work: builds the stand-in host (CATIA) and the
# stand-in companion (the PDM side), makes a working copy of the sample
# installation in out/demo, starts the PDM side's gateway from the installation's
# start script, and runs the host on the sample assembly with a script command.
# The host tells what happened; then the companion's record of the exchange is
# shown. The exchange files are in out/demo/temp, the record in
# out/demo/KlixV5/kprless/companion-record.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/sample-run.sh
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
cmake --build build --target rq3-host rq3-companion
echo "Built the stand-in host and companion in build/."

sample_prepare "$(pwd)/out/demo"
sample_start_gateway
sample_host --open Assembly.CATProduct --open Assembly.CATDrawing --run Mav2HighlightSelected
sample_stop_gateway
sample_tell_companion out/demo
echo
echo "The exchange files are in out/demo/temp."
exit $sample_host_rc
