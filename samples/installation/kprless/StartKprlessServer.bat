#!/bin/sh
# The gateway of the PDM side. Here it is the stand-in companion, listening on the
# installation's port and playing the scenario beside this script; it records what
# it exchanges in "companion-record" and ends when CATIA asks it to close the gateway.
# RQ3_COMPANION names the companion program (tools/demo.sh sets it).
here=$(dirname "$0")
exec "${RQ3_COMPANION:-rq3-companion}" --script "$here/companion-scenario" \
  --config "$here/../env/klix_var_env.xml" --record "$here/companion-record" \
  --pidfile "$here/companion.pid" --limit 300
