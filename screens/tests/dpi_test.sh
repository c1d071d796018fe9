#!/usr/bin/env bash
# The Windows program's windows at 96, 120, 144 and 192 dpi: Wine's resolution (its LogPixels
# setting, which a program reads as it starts) set for each run of the suite, in a prefix of the
# test's own: every program started in a prefix reads it, and the tests run beside this one (the
# preview's pictures, pixel for pixel) need the tests' prefix at 96 dpi throughout.
# Usage: dpi_test.sh WINE DPI_TESTS_EXE   (WINEPREFIX and DISPLAY as test-windows.sh sets them)
set -uo pipefail
wine=$1 exe=$2
export WINEDEBUG=-all
key='HKCU\Control Panel\Desktop'
logpixels() { WINEPREFIX=$1 "$wine" reg query "$key" /v LogPixels 2>/dev/null | grep -o '0x[0-9a-fA-F]*'; }
shared=$WINEPREFIX
shared_dpi=$(logpixels "$shared")
# The copy, beside the prefix: the registry's files copied (Wine rewrites them), the rest linked
# (no program here changes a file of the prefix in place).
own=$(mktemp -d "$WINEPREFIX.dpi-XXXXXX")
cp -al "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices" "$own/"
cp -p "$WINEPREFIX"/*.reg "$WINEPREFIX/.update-timestamp" "$own/"
export WINEPREFIX=$own
# Wine's own errors kept for a run that fails (a program Wine cannot start says nothing else).
errors=$own.errors
clean_up() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  rm -rf "$own" "$errors"
}
trap clean_up EXIT
# One Wine server for the whole test, as the suite has on its prefix: left to itself it ends a
# few seconds after each program, taking Wine's desktop and services with it, and the next
# program would start them again while they may still be ending.
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
# Wine's services started here, away from ctest's output pipe, which they would hold open.
"$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"
for dpi in 96 120 144 192; do
  "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The setting as the program will read it: a failure here is the setting's, not the windows'.
  set_to=$(logpixels "$own")
  if [ "$((set_to))" != "$dpi" ]; then
    fail "Wine's LogPixels reads ${set_to:-nothing} after setting it to $dpi"
    continue
  fi
  check "the tests' prefix keeps its resolution (${shared_dpi:-none set}) meanwhile" \
    '[ "$(logpixels "$shared")" = "$shared_dpi" ]'
  GEOTEST_DPI=$dpi WINEDEBUG=-all,err+all "$wine" "$exe" --gtest_brief=1 2>"$errors"
  status=$?
  if [ "$status" = 0 ]; then
    pass "the windows at $dpi dpi"
  else
    fail "the windows at $dpi dpi (exit status $status)"
    cat "$errors"
  fi
done
finish
