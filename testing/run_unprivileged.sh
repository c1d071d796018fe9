#!/usr/bin/env bash
# Runs a test program's cases about permission bits as an unprivileged user when the suite runs
# as root (root ignores the bits, so those cases skip under root); as any other user, as it is.
# Fails unless at least one case ran and none was skipped.
# Usage: run_unprivileged.sh PROGRAM GTEST_FILTER
set -uo pipefail
program=$1 filter=$2
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
run=("$program")
if [ "$(id -u)" = 0 ]; then
  # Where the unprivileged user can run it, in a folder it may enter.
  cp "$program" "$work/program"
  chmod 755 "$work/program"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups "$work/program")
fi
out=$(cd "$work" && TMPDIR=/tmp "${run[@]}" "--gtest_filter=$filter" 2>&1)
status=$?
echo "$out"
[ "$status" = 0 ] || exit "$status"
grep -q '^\[  PASSED  \] [1-9][0-9]* test' <<<"$out" || { echo "no case ran"; exit 1; }
! grep -q '^\[  SKIPPED \]' <<<"$out" || { echo "a case was skipped"; exit 1; }
