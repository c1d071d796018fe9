#!/usr/bin/env bash
# The Windows program's windows at 96, 120, 144 and 192 dpi: Wine's resolution (its LogPixels
# setting, which a program reads as it starts) set for each run of the suite, and put back after.
# Usage: dpi_test.sh WINE DPI_TESTS_EXE   (WINEPREFIX and DISPLAY as test-windows.sh sets them)
set -uo pipefail
wine=$1 exe=$2
export WINEDEBUG=-all
key='HKCU\Control Panel\Desktop'
before=$("$wine" reg query "$key" /v LogPixels 2>/dev/null | grep -o '0x[0-9a-fA-F]*')
restore() {
  if [ -n "$before" ]; then
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d $((before)) /f
  else
    "$wine" reg delete "$key" /v LogPixels /f
  fi >/dev/null 2>&1
}
trap restore EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"
for dpi in 96 120 144 192; do
  "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The setting as the program will read it: a failure here is the setting's, not the windows'.
  set_to=$("$wine" reg query "$key" /v LogPixels 2>/dev/null | grep -o '0x[0-9a-fA-F]*')
  if [ "$((set_to))" != "$dpi" ]; then
    fail "Wine's LogPixels reads ${set_to:-nothing} after setting it to $dpi"
    continue
  fi
  if GEOTEST_DPI=$dpi "$wine" "$exe" --gtest_brief=1; then
    pass "the windows at $dpi dpi"
  else
    fail "the windows at $dpi dpi"
  fi
done
finish
