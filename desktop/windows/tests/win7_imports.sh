#!/usr/bin/env bash
# Whether Windows 7 SP1 has every function a Windows program imports. Wine has every function
# whatever version it imitates, so running cannot show it: each imported name is instead taken
# by address in a probe compiled against the MinGW-w64 headers set for Windows 7, which declare
# nothing newer. A name they do not declare is newer than Windows 7 (the loader would stop with
# "entry point not found" before the program's first line). The C runtime (msvcrt.dll) is
# Windows' own since long before 7 and is left out.
# Usage: win7_imports.sh TOOL_PREFIX EXE...   (TOOL_PREFIX: x86_64-w64-mingw32 or i686-w64-mingw32)
set -uo pipefail
prefix=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../../testing/test_lib.sh"

for exe in "$@"; do
  name=$(basename "$exe")
  # "DLL Name: X" opens a DLL's list; its rows are "vma hint name".
  "$prefix-objdump" -p "$exe" | awk '
    /DLL Name:/ { dll = tolower($3); next }
    dll != "" && NF == 0 { dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && NF == 3 { print dll, $3 }' >"$work/imports"
  # Functions of DLLs loaded only when first called: the loader does not check them at start,
  # but the program stops with the same error on the first call. They are found through the
  # symbol table, so the programs checked are the build's own, not the packages' stripped ones.
  descriptors=$("$prefix-nm" "$exe" 2>/dev/null | awk '/ __DELAY_IMPORT_DESCRIPTOR_/ { print $1 }')
  if [ -n "$descriptors" ]; then
    # shellcheck disable=SC2086  # one address each
    python3 "$(dirname "$0")/delay_imports.py" "$exe" $descriptors >>"$work/imports" ||
      { fail "$name: its delayed imports could not be read, or one has no loading stub"; continue; }
  fi
  sort -u -o "$work/imports" "$work/imports"
  if [ ! -s "$work/imports" ]; then
    fail "$name: no imports read"; continue
  fi
  {
    echo '#include <windows.h>'
    echo '#include <commctrl.h>'
    echo '#include <commdlg.h>'
    echo '#include <objbase.h>'
    echo '#include <oleacc.h>'
    echo '#include <shellapi.h>'
    echo '#include <shlobj.h>'
    echo '#include <msi.h>'
    echo '#include <msiquery.h>'
    echo 'void probe() {'
    grep -v '^msvcrt.dll ' "$work/imports" | while read -r _ fn; do echo "  (void)&::$fn;"; done
    echo '}'
  } >"$work/probe.cpp"
  LC_ALL=C "$prefix-g++-posix" -fsyntax-only -fmax-errors=0 -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 \
    -DUNICODE -D_UNICODE "$work/probe.cpp" 2>"$work/errors"
  newer=$(sed -n "s/.*'::\([A-Za-z0-9_]*\)' has not been declared.*/\1/p; s/.*'\([A-Za-z0-9_]*\)' is not a member of '::'.*/\1/p" \
          "$work/errors" | sort -u | tr '\n' ' ')
  if [ -n "$newer" ]; then
    fail "$name imports what Windows 7 lacks: $newer"
  elif [ -s "$work/errors" ]; then
    fail "$name: the probe did not compile"; head -20 "$work/errors"
  else
    pass "$name imports only what Windows 7 has ($(wc -l <"$work/imports") functions)"
  fi
done
finish
