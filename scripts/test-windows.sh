#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under Wine (in build-windows/); arguments
# go to ctest (-R Win32Forms, -L win32, ...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/build-windows.sh"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
# The windows' tests need a display: Xvfb with a window manager (windows activate at once).
source "$root/screens/tests/xtest_lib.sh"
start_xvfb
start_wm openbox || { echo "openbox did not start"; exit 1; }
cd "$build"
# One Wine server for the whole run instead of one per test program, with Wine's own services
# started here: started by the first test program, they would hold ctest's output pipe open.
/usr/lib/wine/wineserver -p
/usr/lib/wine/wine64 cmd.exe /c exit </dev/null >/dev/null 2>&1
status=0
# A failed test runs once more: under Wine about one full run in five has lost a single test
# that passes again at once (a fault-matrix case ending in 0.02 s with no output at all), a flake
# the Linux and sanitizer runs of the same tables do not show. The first failure stays in the log.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@" || status=$?
/usr/lib/wine/wineserver -k || true
exit "$status"
