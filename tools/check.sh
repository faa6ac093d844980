#!/usr/bin/env bash
# The dependency check (docs/build.md): the table cmake/RQ3Deliverables.cmake against itself (cycles
# outside the ring), against every include of the tree and against what build/ links; and the status
# page docs/status.md against the table; the format of every C++ source (.clang-format); and the
# length of every function (tools/check-function-length.py).
#   tools/check.sh                  configures build/ (as tools/test.sh does), then checks
#   tools/check.sh --write-status   the same, rewriting docs/status.md first
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/configure.sh normal > /dev/null
args=(-DRQ3_BUILD_DIR=build)
if [ "${1:-}" = "--write-status" ]; then
  args+=(-DRQ3_WRITE_STATUS=ON)
fi
cmake "${args[@]}" -P cmake/RQ3Check.cmake

# The format check: clang-format would change nothing in any tracked source.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# The length rule: no function of the product, the stand-in or the tools over 150 lines.
/usr/bin/python3 tools/check-function-length.py
