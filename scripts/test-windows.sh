#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under Wine (in build-windows/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/build-windows.sh"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
cd "$build"
# One Wine server for the whole run instead of one per test program.
/usr/lib/wine/wineserver -p
status=0
ctest --output-on-failure -j"$(nproc)" || status=$?
/usr/lib/wine/wineserver -k || true
exit "$status"
