#!/usr/bin/env bash
# The Windows zip and installer made by scripts/build-windows.sh, under Wine: what the zip
# holds and that its programs need no DLL of their own; the installer's files, Start-menu
# shortcut and the data set it copies to the shared Documents; a teacher's test kept when
# installing again and when uninstalling; the uninstaller removing the rest.
# Usage: package_test.sh BUILD_DIR SAMPLE_DIR  (WINEPREFIX as the Windows build sets it)
set -uo pipefail
build=$1 sample=$2
wine=/usr/lib/wine/wine64
export WINEDEBUG=-all
passes=0 failures=0
pass() { echo "PASS: $1"; passes=$((passes + 1)); }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if eval "$2"; then pass "$1"; else fail "$1"; fi; }

zip=$(ls "$build"/geotest-*-win64.zip 2>/dev/null | head -1)
installer=$(ls "$build"/geotest-*-win64.exe 2>/dev/null | head -1)
if [ -z "$zip" ] || [ -z "$installer" ]; then
  echo "no zip or installer in $build: run scripts/build-windows.sh"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data_files=$(cd "$sample" && find Question Pic Answer -type f | sort)

# ---- The zip --------------------------------------------------------------------------------
unzip -q "$zip" -d "$work/zip"
top=$(ls "$work/zip")
expected=$( { echo geotest.exe; echo geotest-cli.exe; sed 's|^|sample/|' <<<"$data_files"; } | sort)
actual=$(cd "$work/zip/$top" && find . -type f | sed 's|^\./||' | sort)
check "the zip holds geotest.exe, geotest-cli.exe and the sample, nothing else" '[ "$actual" = "$expected" ]'
for exe in geotest.exe geotest-cli.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$work/zip/$top/$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' |
         grep -vxE 'kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|ole32.dll|oleacc.dll|msvcrt.dll|advapi32.dll|shell32.dll|api-ms-win-.*')
  check "$exe needs no DLL beyond Windows' own${dlls:+ (needs: $dlls)}" '[ -z "$dlls" ]'
done
(cd "$work/zip/$top/sample" && "$wine" ../geotest-cli.exe check >/dev/null 2>&1)
check "geotest-cli.exe check passes the zip's sample" '[ $? -eq 0 ]'

# ---- The installer --------------------------------------------------------------------------
drive=$WINEPREFIX/drive_c
program_dir="$drive/Program Files/geotest"
menu_dir="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Тест по географии"
documents="$drive/users/Public/Documents/geotest"
rm -rf "$program_dir" "$menu_dir" "$documents"

"$wine" "$installer" /S
check "the installer ends with 0" '[ $? -eq 0 ]'
check "geotest.exe and geotest-cli.exe are in Program Files" \
  '[ -f "$program_dir/geotest.exe" ] && [ -f "$program_dir/geotest-cli.exe" ] && [ -f "$program_dir/Uninstall.exe" ]'
link="$menu_dir/Тест по географии.lnk"
check "the Start menu has «Тест по географии»" '[ -f "$link" ]'
# The shortcut's target and working folder, as the shell link stores them.
link_text=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d.decode("latin-1").replace("\0", "")); print(d.decode("utf-16le", "replace").replace("\0", ""))' "$link" 2>/dev/null)
check "the shortcut starts geotest.exe in the shared Documents' geotest folder" \
  'grep -q "C:\\\\Program Files\\\\geotest\\\\geotest.exe" <<<"$link_text" && grep -q "C:\\\\users\\\\Public\\\\Documents\\\\geotest" <<<"$link_text"'
copied=$(cd "$documents" 2>/dev/null && find Question Pic Answer -type f | sort)
same=yes
while IFS= read -r f; do cmp -s "$sample/$f" "$documents/$f" || same=no; done <<<"$data_files"
check "the sample is copied to the shared Documents, file for file" '[ "$copied" = "$data_files" ] && [ $same = yes ]'

# A teacher's own test in that folder stays when the program is installed again.
printf '\xc0\r\n' >"$documents/Answer/Answer 1.txt"
"$wine" "$installer" /S
check "installing again keeps the teacher's test" '[ "$(od -An -tx1 "$documents/Answer/Answer 1.txt" | tr -d " ")" = "c00d0a" ]'

# ---- The uninstaller --------------------------------------------------------------------------
"$wine" "C:\\Program Files\\geotest\\Uninstall.exe" /S
# It runs from a copy of itself and returns at once.
for _ in $(seq 100); do [ -e "$program_dir" ] || [ -e "$menu_dir" ] || break; sleep 0.2; done
check "uninstalling removes the programs and the Start-menu entries" '[ ! -e "$program_dir" ] && [ ! -e "$menu_dir" ]'
check "uninstalling leaves the teacher's test" '[ -f "$documents/Answer/Answer 1.txt" ]'
rm -rf "$documents"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
