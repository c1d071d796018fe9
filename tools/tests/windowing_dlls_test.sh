#!/usr/bin/env bash
# Under Wine, geotest-cli.exe's commands that draw nothing load none of the windowing DLLs
# (user32 and those that bring it: gdi32, comctl32, comdlg32, ole32, oleacc, shell32), whose loading starts Wine's
# graphics driver, a third of a second each time; preview, which draws, still loads them.
# Usage: windowing_dlls_test.sh WINE GEOTEST_CLI_EXE SAMPLE_DIR
set -uo pipefail
wine=$1 cli=$(realpath "$2") sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"
windowing='(user32|gdi32|comctl32|comdlg32|ole32|oleacc|shell32)\.dll'
# The DLLs a run's own process loaded, as Wine's loader reports them (lines "pid:tid:..."; a
# Wine server starting up runs processes of its own that load them all).
loaded() {
  (cd "$sample" && WINEDEBUG=+pid,+loaddll "$wine" "$cli" "$@" 2>"$work/trace" >"$work/out")
  echo $? >"$work/status"
  local pid
  pid=$(grep -i 'loaddll:.*Loaded.*geotest-cli\.exe' "$work/trace" | head -1 | cut -d: -f1)
  grep -i "^$pid:.*loaddll:.*Loaded" "$work/trace" | grep -io '[a-z0-9_.]*\.dll"' | tr -d '"' |
    tr 'A-Z' 'a-z' | sort -u
}

# A command whose loads were read (kernel32 among them) and held no windowing DLL.
loads_no_windowing() {  # loads_no_windowing DESCRIPTION DLLS
  local loads=$2
  check "$1: its loads read" 'grep -qx kernel32.dll <<<"$loads"'
  check "$1 loads no windowing DLL (loaded: $(grep -E "^$windowing$" <<<"$loads" | tr '\n' ' '))" \
    '! grep -qE "^$windowing$" <<<"$loads"'
}

dlls=$(loaded check)
check "check of the sample passes" '[ "$(cat "$work/status")" = 0 ]'
loads_no_windowing check "$dlls"
loads_no_windowing help "$(loaded --help)"
dlls=$(loaded build source/geotest.txt "$work/built")
check "build of the sample's source passes" '[ "$(cat "$work/status")" = 0 ]'
loads_no_windowing build "$dlls"

# Whether it can draw here or not (no display), preview has loaded user32 to try.
dlls=$(loaded preview "$work/preview")
check "preview loads user32 when it draws" 'grep -qx user32.dll <<<"$dlls"'

finish
