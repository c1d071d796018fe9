#!/usr/bin/env bash
# The Windows zips and the installer made by scripts/build-windows.sh, under Wine: what each zip
# holds (its top folder runs by double-click), that its programs need no DLL of their own and
# carry a manifest for their architecture; the installer's programs, Start-menu entries and the
# data set it copies to the shared Documents; a teacher's test, whole or half copied, kept when
# installing again and when uninstalling; the uninstaller removing the rest.
# Usage: package_test.sh BUILD_DIR SAMPLE_DIR  (WINEPREFIX: a 64-bit prefix)
set -uo pipefail
build=$1 sample=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
source "$root/scripts/windows-lib.sh"
export WINEDEBUG=-all
source "$root/testing/test_lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data_files=$(cd "$sample" && find Question Pic Answer -type f | sort)

# ---- The zips -------------------------------------------------------------------------------
for bits in 64 32; do
  zip=$(ls "$build"/geotest-*-win$bits.zip 2>/dev/null | head -1)
  [ -n "$zip" ] || { fail "no win$bits zip in $build: run scripts/build-windows.sh"; continue; }
  unzip -q "$zip" -d "$work/zip$bits"
  top="$work/zip$bits/$(ls "$work/zip$bits")"
  expected=$( { echo geotest.exe; echo geotest-cli.exe; echo geotest-editor.exe; echo "$data_files"; } | sort)
  actual=$(cd "$top" && find . -type f | sed 's|^\./||' | sort)
  check "the win$bits zip's top folder holds the programs beside the data set, nothing else" \
    '[ "$actual" = "$expected" ]'
  tools=x86_64-w64-mingw32 arch=amd64
  [ $bits = 32 ] && tools=i686-w64-mingw32 arch=x86
  for exe in geotest.exe geotest-cli.exe geotest-editor.exe; do
    dlls=$("$tools-objdump" -p "$top/$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' |
           grep -vxE 'kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|ole32.dll|oleacc.dll|msvcrt.dll|advapi32.dll|shell32.dll')
    check "win$bits $exe needs no DLL beyond Windows' own${dlls:+ (needs: $dlls)}" '[ -z "$dlls" ]'
    manifest=$(strings -n 8 "$top/$exe" | tr -d '\n' | grep -o '<assembly .*</assembly>')
    check "win$bits $exe declares its architecture ($arch), Windows 7 to 11 and no elevation" \
      'grep -q "processorArchitecture=\"$arch\"" <<<"$manifest" &&
       [ "$(grep -o "<supportedOS " <<<"$manifest" | wc -l)" = 4 ] &&
       grep -q "level=\"asInvoker\"" <<<"$manifest"'
  done
  wine=$wine64
  [ $bits = 32 ] && wine=$wine32
  if [ $bits = 64 ] || can_run_32bit; then
    (cd "$top" && "$wine" geotest-cli.exe check >/dev/null 2>&1)
    check "win$bits geotest-cli.exe check passes the data set beside it" '[ $? -eq 0 ]'
  fi
done

# ---- The installer --------------------------------------------------------------------------
installer=$(ls "$build"/geotest-*-setup.exe 2>/dev/null | head -1)
[ -n "$installer" ] || { fail "no installer in $build: run scripts/build-windows.sh"; exit 1; }
check "the installer is a 32-bit program, so it runs on every Windows" \
  'x86_64-w64-mingw32-objdump -f "$installer" | grep -q "file format pei-i386"'
if ! can_run_32bit; then
  echo "SKIP: the installer itself: this machine's kernel cannot run 32-bit programs; the same" \
       "script built as a 64-bit program is tested instead"
  version=$(basename "$installer" | sed 's/^geotest-\(.*\)-setup\.exe$/\1/')
  installer=$(TARGET=amd64-unicode "$root/desktop/windows/make-installer.sh" "$work" \
              "$build/geotest-$version-win64.zip" "$build/geotest-$version-win32.zip" "$version")
fi
drive=$WINEPREFIX/drive_c
program_dir="$drive/Program Files/geotest"
menu_dir="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Тест по географии"
documents="$drive/users/Public/Documents/geotest"
rm -rf "$program_dir" "$drive/Program Files (x86)/geotest" "$menu_dir" "$documents"

"$wine64" "$installer" /S
check "the installer ends with 0" '[ $? -eq 0 ]'
check "the 64-bit zip's programs are in Program Files, not Program Files (x86)" \
  'cmp -s "$program_dir/geotest.exe" "$work"/zip64/*/geotest.exe &&
   cmp -s "$program_dir/geotest-cli.exe" "$work"/zip64/*/geotest-cli.exe &&
   cmp -s "$program_dir/geotest-editor.exe" "$work"/zip64/*/geotest-editor.exe &&
   [ -f "$program_dir/Uninstall.exe" ] && [ ! -e "$drive/Program Files (x86)/geotest" ]'
# A shell link's target and working folder, as it stores them.
link_text() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d.decode("latin-1").replace("\0", "")); print(d.decode("utf-16le", "replace").replace("\0", ""))' "$1" 2>/dev/null
}
link="$menu_dir/Тест по географии.lnk"
check "the Start menu's «Тест по географии» starts geotest.exe in the shared Documents' geotest folder" \
  '[ -f "$link" ] && grep -q "C:\\\\Program Files\\\\geotest\\\\geotest.exe" <<<"$(link_text "$link")" &&
   grep -q "C:\\\\users\\\\Public\\\\Documents\\\\geotest" <<<"$(link_text "$link")"'
editor_link="$menu_dir/Редактор теста.lnk"
check "the Start menu's «Редактор теста» starts geotest-editor.exe on the shared Documents' geotest folder" \
  '[ -f "$editor_link" ] && grep -q "C:\\\\Program Files\\\\geotest\\\\geotest-editor.exe" <<<"$(link_text "$editor_link")" &&
   grep -q "\"C:\\\\users\\\\Public\\\\Documents\\\\geotest\"" <<<"$(link_text "$editor_link")"'
uninstall_link="$menu_dir/Удалить „Тест по географии“.lnk"
check "the Start menu's «Удалить „Тест по географии“» starts the uninstaller" \
  '[ -f "$uninstall_link" ] && grep -q "Uninstall.exe" <<<"$(link_text "$uninstall_link")"'
same_as_sample() {
  [ "$(cd "$documents" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)" = "$data_files" ] || return 1
  while IFS= read -r f; do cmp -s "$sample/$f" "$documents/$f" || return 1; done <<<"$data_files"
}
check "the sample is copied to the shared Documents, file for file" same_as_sample

# A teacher's own test in that folder stays when the program is installed again, and so does
# one half copied (no Answer folder yet): nothing is added to it or replaced.
printf '\xc0\r\n' >"$documents/Answer/Answer 1.txt"
"$wine64" "$installer" /S
check "installing again keeps the teacher's test" \
  '[ "$(od -An -tx1 "$documents/Answer/Answer 1.txt" | tr -d " ")" = "c00d0a" ]'
rm -rf "$documents/Answer"
printf 'teacher\r\n' >"$documents/Question/Question 1.txt"
"$wine64" "$installer" /S
check "installing again beside a half-copied test adds nothing and replaces nothing" \
  '[ "$(cat "$documents/Question/Question 1.txt")" = $'"'"'teacher\r'"'"' ] && [ ! -e "$documents/Answer" ]'

# ---- The uninstaller --------------------------------------------------------------------------
"$wine64" "C:\\Program Files\\geotest\\Uninstall.exe" /S
# It runs from a copy of itself and returns at once.
for _ in $(seq 100); do [ -e "$program_dir" ] || [ -e "$menu_dir" ] || break; sleep 0.2; done
check "uninstalling removes the programs and the Start-menu entries" '[ ! -e "$program_dir" ] && [ ! -e "$menu_dir" ]'
check "uninstalling leaves the teacher's test" '[ -f "$documents/Question/Question 1.txt" ]'
rm -rf "$documents"

finish
