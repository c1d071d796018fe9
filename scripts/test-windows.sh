#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under Wine: the 64-bit build's in
# build-windows/ (with the zips and the installer), the 32-bit build's in build-windows-32/ under
# Wine's 32-bit half where this machine can run it. Arguments go to ctest (-R Win32Forms, ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/stages.sh"
source "$root/scripts/windows-lib.sh"
use_pristine_prefixes
"$root/scripts/build-windows.sh"
export WINEDEBUG=-all
# glibc loads its unwinder (libgcc_s) into a process the first time one of its threads ends, and
# Wine ends threads that way, also while the process is ending: a library loaded while ld.so
# unloads them at exit now and then stops the process with "Inconsistency detected by ld.so:
# dl-fini.c: 87" after every case passed. Loaded from the start, it is never loaded then.
export LD_PRELOAD=libgcc_s.so.1
# The windows' tests need a display: Xvfb with a window manager (windows activate at once).
source "$root/screens/tests/xtest_lib.sh"
start_xvfb
start_wm openbox || { echo "openbox did not start"; exit 1; }

# run_suite BUILD_DIR WINE [ctest arguments...]
run_suite() {
  local dir=$1 wine=$2
  shift 2
  export WINEPREFIX="$dir/wine-prefix"
  cd "$dir"
  # One Wine server for the whole run instead of one per test program, with Wine's own
  # services started here: started by the first test program, they would hold ctest's output
  # pipe open.
  # (a server left on the prefix by an earlier run or by hand would refuse the new one)
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -p
  "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1
  local status=0
  rm -rf gtest-results  # each program writes its cases' results anew
  ctest --output-on-failure -j"$(nproc)" --output-junit "$(stage_junit "$dir")" "$@" || status=$?
  /usr/lib/wine/wineserver -k || true
  return "$status"
}

stage_and_go_on "Windows, 64-bit: tests" run_suite "$build64" "$wine64" "$@"
if can_run_32bit; then
  stage_and_go_on "Windows, 32-bit: tests" run_suite "$build32" "$wine32" "$@"
else
  echo "SKIP: the 32-bit programs' tests under Wine: this machine's kernel cannot run 32-bit" \
       "programs (Wine's 32-bit half fails with \"Exec format error\"); their imports are checked"
  stage_and_go_on "Windows, 32-bit: imports" ctest --test-dir "$build32" --output-on-failure \
    -L static
fi
exit "$GEOTEST_STAGE_FAILED"
