#!/usr/bin/env bash
# Runs, as an unprivileged user, the tests that skip themselves when run as root (a permission does
# not stop root), so that they run somewhere: CI runs as root. Each such test is found in the
# sources by its skip ("geteuid() == 0) GTEST_SKIP"); its program is copied into a folder that the
# user can read, since the build folder may lie under root's home. A test that still skips fails.
#   tools/test-unprivileged.sh [build folder]   (default build/, built already)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
user=${RQ3_UNPRIVILEGED_USER:-nobody}

if [ "$(id -u)" -ne 0 ]; then
  echo "test-unprivileged: not root; these tests ran with the others"
  exit 0
fi

# "<program> <test>" per test that skips as root: the program is its library's "<Library>Tests".
mapfile -t tests < <(/usr/bin/python3 - << 'EOF'
import pathlib, re
for source in sorted(pathlib.Path(".").glob("*/**/tests/*.cpp")):
    if "build" in source.parts[0]:
        continue
    text = source.read_text(errors="replace")
    for skip in re.finditer(r"geteuid\(\) == 0\) GTEST_SKIP", text):
        found = None
        for found in re.finditer(r"TEST(?:_F|_P)?\((\w+), (\w+)\)", text[: skip.start()]):
            pass
        if found:
            print(source.parent.parent.name + "Tests", found.group(1) + "." + found.group(2))
EOF
)
if [ "${#tests[@]}" -eq 0 ]; then
  echo "test-unprivileged: no test skips as root"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The tests' own temporary folders, writable by the user.
install -d -m 1777 "$work/tmp"
failed=0
for entry in "${tests[@]}"; do
  program=${entry% *}
  test=${entry#* }
  built=$(find "$dir" -type f -name "$program" -perm -u+x | head -1)
  if [ -z "$built" ]; then
    echo "FAIL $test: its program $program is not in $dir"
    failed=1
    continue
  fi
  cp "$built" "$work/$program"
  chmod 755 "$work/$program"
  if (cd "$work" && setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
        env HOME="$work/tmp" TMPDIR="$work/tmp" "./$program" --gtest_filter="$test" --gtest_brief=1) > "$work/log" 2>&1 &&
     ! grep -q "SKIPPED" "$work/log" && grep -q "1 test" "$work/log"; then
    echo "ok   $test (as $user)"
  else
    echo "FAIL $test (as $user):"
    cat "$work/log"
    failed=1
  fi
done
[ "$failed" -eq 0 ]
