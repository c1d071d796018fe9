#!/usr/bin/env bash
# A pupil's whole test under Wine as a user has it: a new prefix, none of the test prefix's font
# substitutes (Wine then draws missing faces with what it finds, and faults in Liberation Sans'
# Cyrillic in an edit box unless the program picks another face).
# Usage: fresh_prefix_test.sh WINE GEOTEST_EXE SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
wine=$1
shift
export WINEDEBUG=-all
home=$(mktemp -d)
export WINEPREFIX=$home/prefix
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$home"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows-lib.sh"
new_prefix "$WINEPREFIX" win64
# A crash ends the program instead of waiting on Wine's crash dialog.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
GEOTEST_WHOLE_TEST_ONLY=1 bash "$(dirname "${BASH_SOURCE[0]}")/wine_window_test.sh" "$@"
