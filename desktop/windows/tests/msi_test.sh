#!/usr/bin/env bash
# The Windows Installer packages made by scripts/build-windows.sh, installed as an administrator
# deploys them: by Wine's own 64-bit msiexec, silently, each scenario in a new Wine prefix. The
# programs, the shortcut and the uninstall entry where promised (Russian names read back from
# the registry), the program started from the shortcut's folder on the sample; the data set's
# folder chosen with TESTDIR; upgrade, same-version replacement and downgrade; a teacher's files
# kept through repair, upgrade and uninstall; the 32-bit package into Program Files (x86), its
# programs and action run where this machine runs 32-bit programs.
# Runs on the display of DISPLAY when a window manager answers there (scripts/test-windows.sh
# gives one), else on an Xvfb of its own with openbox.
# Usage: msi_test.sh BUILD_DIR SAMPLE_DIR
set -uo pipefail
build=$1 sample=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
source "$root/scripts/windows-lib.sh"
source "$root/screens/tests/xtest_lib.sh"
export WINEDEBUG=-all
# No menu entries of the test prefixes on this machine's own desktop.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
use_display_with_wm
# The last scenario's Wine server ends with the test (the build's own prefix is left alone).
on_exit '[[ ${WINEPREFIX:-} == "$work"/* ]] && /usr/lib/wine/wineserver -k 2>/dev/null'

msi64=$(ls "$build"/geotest-*-x64.msi 2>/dev/null | head -1)
msi32=$(ls "$build"/geotest-*-x86.msi 2>/dev/null | head -1)
if [ -z "$msi64" ] || [ -z "$msi32" ]; then
  fail "no MSI packages in $build: run scripts/build-windows.sh"
  finish
  exit 1
fi
version=$(basename "$msi64" | sed 's/^geotest-\(.*\)-x64\.msi$/\1/')
for bits in 64 32; do
  mkdir -p "$work/zip$bits"
  unzip -q "$build/geotest-$version-win$bits.zip" -d "$work/zip$bits"
done
zip64=$(echo "$work"/zip64/*) zip32=$(echo "$work"/zip32/*)
data_files=$(cd "$sample" && find Question Pic Answer -type f | LC_ALL=C sort)
product="Тест по географии"

# new_prefix_for NAME: a new 64-bit prefix for one scenario; sets drive and the usual folders.
new_prefix_for() {
  # The previous scenario's Wine ends; the build's own prefix (the caller's) is left alone.
  [[ ${WINEPREFIX:-} == "$work"/* ]] && /usr/lib/wine/wineserver -k 2>/dev/null
  export WINEPREFIX="$work/$1"
  new_prefix "$WINEPREFIX" win64 || exit 1
  drive=$WINEPREFIX/drive_c
  program_dir="$drive/Program Files/geotest"
  program_dir32="$drive/Program Files (x86)/geotest"
  documents="$drive/users/Public/Documents/geotest"
}
# msiexec ARGS...: Wine's msiexec, its exit code in rc and its log in $work/msi.log. Through a
# batch file, as a deployment script runs it: a Unix exit status keeps only the low 8 bits.
printf '@echo off\r\nmsiexec %%*\r\necho exit=%%ERRORLEVEL%%\r\n' >"$work/msiexec.cmd"
msiexec() {
  rm -f "$work/msi.log"
  rc=$("$wine64" cmd /c 'Z:'"$work/msiexec.cmd" "$@" /l*v 'Z:'"$work/msi.log" </dev/null 2>/dev/null |
       tr -d '\r' | sed -n 's/^exit=//p')
}
# The uninstall entries (both registry views) as "view|key|name|value" lines, UTF-8.
entries() {
  local view
  for view in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
              'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    rm -f "$work/entries.reg"
    "$wine64" reg export "$view" 'Z:'"$work/entries.reg" /y >/dev/null 2>&1 || continue
    python3 - "$work/entries.reg" "$view" <<'EOF'
import re, sys
text = open(sys.argv[1], 'rb').read().decode('utf-16')
key = None
for line in text.splitlines():
    if line.startswith('['):
        key = line.strip('[]').rsplit('\\', 1)[-1]
    elif key and line.startswith('"') and '"="' in line:
        name, value = line[1:].split('"="', 1)
        print('%s|%s|%s|%s' % ('32' if 'Wow6432Node' in sys.argv[2] else '64', key, name,
                               value[:-1].replace('\\\\', '\\')))
EOF
  done
}
# entry_value NAME: NAME of the one entry named «Тест по географии» (nothing if none or several).
entry_value() {
  local keys
  keys=$(entries | awk -F'|' -v p="$product" '$3 == "DisplayName" && $4 == p { print $1 "|" $2 }')
  [ "$(grep -c . <<<"$keys")" = 1 ] || return 1
  entries | awk -F'|' -v k="$keys" -v n="$1" '$1 "|" $2 == k && $3 == n { print $4 }'
}
entry_count() { entries | awk -F'|' -v p="$product" '$3 == "DisplayName" && $4 == p' | grep -c .; }
# A shell link's target and working folder, as it stores them.
link_text() {
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d.decode("latin-1").replace("\0", "")); print(d.decode("utf-16le", "replace").replace("\0", ""))' "$1" 2>/dev/null
}
# The all-users Start menu's shortcut: ProgramData's on Windows, the user's under Wine.
shortcut() {
  find "$drive/ProgramData" "$drive/users" -path "*/Start Menu/Programs/${1:-$product}.lnk" 2>/dev/null | head -1
}
# A folder's files and their contents, to compare before and after.
listing() { (cd "$1" 2>/dev/null && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2); }
same_files() {  # same_files DIR REFERENCE_DIR FILES
  [ "$(cd "$1" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$3" ] || return 1
  while IFS= read -r f; do cmp -s "$2/$f" "$1/$f" || return 1; done <<<"$3"
}
product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t//p' | tr -d '\r'; }
# install_silently MSI BITS PROGRAM_DIR ZIP_DIR OTHER_DIR: installs with /qn; exit code 0, the
# zip's programs in PROGRAM_DIR, nothing in OTHER_DIR (the other Program Files).
install_silently() {
  local msi=$1 bits=$2 dir=$3 zip=$4 other=$5
  msiexec /i 'Z:'"$msi" /qn
  check "the $bits-bit package installs silently with exit code 0 (got $rc)" '[ "$rc" = 0 ]'
  check "its programs are the $bits-bit zip's, in ${dir#"$drive/"}, none in ${other#"$drive/"}" \
    'cmp -s "$dir/geotest.exe" "$zip/geotest.exe" && cmp -s "$dir/geotest-cli.exe" "$zip/geotest-cli.exe" &&
     cmp -s "$dir/geotest-editor.exe" "$zip/geotest-editor.exe" && [ ! -e "$other" ]'
}

# ---- The 64-bit package: install, the program on the sample, repair, uninstall ---------------
new_prefix_for install64
install_silently "$msi64" 64 "$program_dir" "$zip64" "$program_dir32"
check "the sample is kept beside the programs (Program Files\\geotest\\sample)" \
  'same_files "$program_dir/sample" "$sample" "$data_files"'
link=$(shortcut)
check "the Start menu's «$product» starts Program Files\\geotest\\geotest.exe in the shared Documents' geotest" \
  '[ -n "$link" ] && grep -q "C:\\\\Program Files\\\\geotest\\\\geotest.exe" <<<"$(link_text "$link")" &&
   grep -q "C:\\\\users\\\\Public\\\\Documents\\\\geotest" <<<"$(link_text "$link")"'
editor_link=$(shortcut "Редактор теста")
check "the Start menu's «Редактор теста» starts geotest-editor.exe on the shared Documents' geotest" \
  '[ -n "$editor_link" ] && grep -q "C:\\\\Program Files\\\\geotest\\\\geotest-editor.exe" <<<"$(link_text "$editor_link")" &&
   grep -q "\"C:\\\\users\\\\Public\\\\Documents\\\\geotest\\\\.\"" <<<"$(link_text "$editor_link")"'
check "one uninstall entry, named «$product», published by «Проект geotest», version $version" \
  '[ "$(entry_value DisplayName)" = "$product" ] && [ "$(entry_value Publisher)" = "Проект geotest" ] &&
   [ "$(entry_value DisplayVersion)" = "$version" ]'
check "the sample is copied to the shared Documents' geotest, file for file" \
  'same_files "$documents" "$sample" "$data_files"'

# The shortcut's program in the shortcut's folder: the start screen, then question 1 of the sample.
geotest='C:\Program Files\geotest\geotest.exe'
start "$documents" "$wine64"
if form1=$(window_of_size "$title_start" 360x250); then
  pass "the installed geotest.exe shows the start screen in the shortcut's folder"
  xdotool windowactivate --sync "$form1" 2>/dev/null
  settle
  if form2=$(to_question_screen "$form1"); then
    pass "its first question, from the sample, follows"
    sleep 0.5
    mkdir -p "$build/screenshots"
    import -window "$form2" "$build/screenshots/msi-question-screen.png" 2>/dev/null
  else
    fail "no question screen from the installed program on the sample"
  fi
else
  fail "the installed geotest.exe showed no start screen in the shortcut's folder"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# A teacher's edits to the sample, and a file of the teacher's, through a repair.
printf '\xc0\r\n\xc2\r\n' >"$documents/Answer/Answer 3.txt"
printf 'notes\r\n' >"$documents/teacher.txt"
before=$(listing "$documents")
# Wine's msiexec has no /f for an installed product ("not implemented"): the repair through the
# properties /famus sets, every file forced, registry and shortcuts rewritten.
echo broken >"$program_dir/geotest-cli.exe"
msiexec /i 'Z:'"$msi64" REINSTALL=ALL REINSTALLMODE=amus /qn
check "a repair (all files forced) ends with 0 (got $rc) and restores a broken program" \
  '[ "$rc" = 0 ] && cmp -s "$program_dir/geotest-cli.exe" "$zip64/geotest-cli.exe"'
check "a repair leaves the data set's folder as the teacher left it" '[ "$(listing "$documents")" = "$before" ]'
code=$(product_code "$msi64")
msiexec /x "$code" /qn
check "msiexec /x {ProductCode} /qn ends with 0 (got $rc)" '[ "$rc" = 0 ]'
check "uninstalling removes the programs, the sample beside them, the shortcuts and the entry" \
  '[ ! -e "$program_dir" ] && [ -z "$(shortcut)" ] && [ -z "$(shortcut "Редактор теста")" ] &&
   [ "$(entry_count)" = 0 ]'
check "uninstalling leaves the data set's folder as the teacher left it" \
  '[ "$(listing "$documents")" = "$before" ]'

# ---- TESTDIR: the administrator's folder -------------------------------------------------------
new_prefix_for testdir
mkdir -p "$drive/tests/geo/Question" "$drive/tests/geo/Answer"
printf 'teacher\r\n' >"$drive/tests/geo/Question/Question 1.txt"
printf '\xc0\r\n' >"$drive/tests/geo/Answer/Answer 1.txt"
before=$(listing "$drive/tests/geo")
msiexec /i 'Z:'"$msi64" 'TESTDIR=C:\tests\geo' /qn
check "TESTDIR=C:\\tests\\geo: installed with 0 (got $rc)" '[ "$rc" = 0 ]'
link=$(shortcut)
check "the shortcut starts the program in TESTDIR" \
  '[ -n "$link" ] && grep -q "C:\\\\tests\\\\geo" <<<"$(link_text "$link")" &&
   ! grep -q "Documents" <<<"$(link_text "$link")"'
editor_link=$(shortcut "Редактор теста")
check "the editor's shortcut opens TESTDIR" \
  '[ -n "$editor_link" ] && grep -q "\"C:\\\\tests\\\\geo\\\\.\"" <<<"$(link_text "$editor_link")"'
check "a TESTDIR that holds a test (half copied) is not touched, and no other folder is made" \
  '[ "$(listing "$drive/tests/geo")" = "$before" ] && [ ! -e "$documents" ]'
msiexec /x 'Z:'"$msi64" /qn
check "uninstalling leaves TESTDIR as it was" '[ "$(listing "$drive/tests/geo")" = "$before" ]'
# A folder that cannot be made (a file stands where its parent should be): the programs are
# installed all the same, and the log says why there is no sample.
printf 'x' >"$drive/blocker"
msiexec /i 'Z:'"$msi64" 'TESTDIR=C:\blocker\geo' /qn
check "a TESTDIR that cannot be made leaves the programs installed (exit $rc) and the log says so" \
  '[ "$rc" = 0 ] && [ -f "$program_dir/geotest.exe" ] && [ "$(entry_count)" = 1 ] &&
   grep -aq "geotest: cannot make C:\\\\blocker\\\\geo" "$work/msi.log"'
msiexec /x 'Z:'"$msi64" /qn
# A folder that does not exist yet, with a Cyrillic name, gets the sample.
msiexec /i 'Z:'"$msi64" 'TESTDIR=C:\Тесты\география 9 класс' /qn
check "a missing TESTDIR (Cyrillic, with spaces) is made and gets the sample (exit $rc)" \
  '[ "$rc" = 0 ] && same_files "$drive/Тесты/география 9 класс" "$sample" "$data_files" &&
   grep -q "география 9 класс" <<<"$(link_text "$(shortcut)")"'

# ---- Upgrade, same version, downgrade ---------------------------------------------------------
new_prefix_for upgrade
# An older release: its own programs (a byte more), its own version.
mkdir -p "$work/old"
cp -r "$zip64" "$work/old/"
printf 'old' >>"$work/old/$(basename "$zip64")/geotest-cli.exe"
(cd "$work/old" && zip -qr old.zip "$(basename "$zip64")")
old=$(bash "$root/desktop/windows/make-msi.sh" "$work/old" "$work/old/old.zip" x64 0.0.9 \
      "$build/geotest-sample-action.dll" 2>&1)
if [ ! -f "$old" ]; then
  fail "make-msi.sh made no older package: $old"
  finish
  exit 1
fi
msiexec /i 'Z:'"$old" /qn
check "the older package installs (exit $rc, version $(entry_value DisplayVersion))" \
  '[ "$rc" = 0 ] && [ "$(entry_value DisplayVersion)" = 0.0.9 ]'
printf '\xc0\r\n\xc2\r\n' >"$documents/Answer/Answer 3.txt"
printf 'notes\r\n' >"$documents/teacher.txt"
before=$(listing "$documents")
msiexec /i 'Z:'"$msi64" /qn
check "the newer package over it ends with 0 (got $rc)" '[ "$rc" = 0 ]'
check "an upgrade leaves one entry, of version $version, and the new programs" \
  '[ "$(entry_count)" = 1 ] && [ "$(entry_value DisplayVersion)" = "$version" ] &&
   cmp -s "$program_dir/geotest-cli.exe" "$zip64/geotest-cli.exe"'
check "an upgrade leaves the data set's folder as the teacher left it" '[ "$(listing "$documents")" = "$before" ]'
# The same version made again (a new product code, as every build has) replaces it too.
mkdir -p "$work/again"
again=$(bash "$root/desktop/windows/make-msi.sh" "$work/again" "$build/geotest-$version-win64.zip" x64 \
        "$version" "$build/geotest-sample-action.dll" 2>&1)
msiexec /i 'Z:'"$again" /qn
check "a rebuilt package of the same version replaces the installed one (exit $rc, one entry)" \
  '[ "$rc" = 0 ] && [ "$(entry_count)" = 1 ] && [ "$(product_code "$again")" != "$(product_code "$msi64")" ] &&
   grep -q "|$(product_code "$again")|DisplayName|" <<<"$(entries)"'
msiexec /i 'Z:'"$old" /qn
check "the older package over the newer is refused with 1603 (got $rc)" '[ "$rc" = 1603 ]'
# Wine's log leaves the message out; with the basic interface (/qb) it is shown in a box, which
# Enter closes (a screenshot of it beside the others).
check "the package's refusal is in Russian" \
  'grep -q "NOT WIX_DOWNGRADE_DETECTED.Уже установлена более новая версия программы «$product»" <<<"$(msiinfo export "$old" LaunchCondition)"'
"$wine64" cmd /c 'Z:'"$work/msiexec.cmd" /i 'Z:'"$old" /qb </dev/null >"$work/qb.out" 2>/dev/null &
qb=$!
if box=$(wait_window "Install Failed"); then
  sleep 0.5
  mkdir -p "$build/screenshots"
  import -window root "$build/screenshots/msi-downgrade-refused.png" 2>/dev/null
  for _ in $(seq 5); do
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
    sleep 1
    kill -0 "$qb" 2>/dev/null || break
  done
  pass "with a window (/qb) the refusal is shown in a box"
else
  fail "with a window (/qb) no box shows the refusal"
fi
wait_exit "$qb"
check "and after it msiexec ends with 1603 (got $(tr -d '\r' <"$work/qb.out"))" \
  'grep -q "^exit=1603" "$work/qb.out"'
check "after the refusal the newer version is still the one installed" \
  '[ "$(entry_count)" = 1 ] && [ "$(entry_value DisplayVersion)" = "$version" ] &&
   cmp -s "$program_dir/geotest-cli.exe" "$zip64/geotest-cli.exe"'
check "the refused downgrade leaves the data set's folder as it was" '[ "$(listing "$documents")" = "$before" ]'

# ---- The 32-bit package on 64-bit Windows -----------------------------------------------------
# Its action DLL: 32-bit, its entry point exported by its plain name, and
# returning as Windows Installer calls it (stdcall: popping its one argument, "ret $0x4"; a cdecl
# "ret" would corrupt the installer's stack on 32-bit Windows only).
msiinfo extract "$msi32" Binary.SampleAction >"$work/action32.dll" 2>/dev/null
objdump32() { i686-w64-mingw32-objdump "$@" "$work/action32.dll"; }
headers=$(objdump32 -f -p)
image_base=$(sed -n 's/^ImageBase\s*//p' <<<"$headers")
entry_rva=$(sed -n 's/.*+base\[ *1\] \([0-9a-f]*\) Export RVA/\1/p' <<<"$headers")
first_ret=""
if [ -n "$image_base" ] && [ -n "$entry_rva" ]; then
  entry=$((0x$image_base + 0x$entry_rva))
  first_ret=$(objdump32 -d --start-address=$entry --stop-address=$((entry + 4096)) |
              grep -m1 -E $'\tret' | sed 's/.*\tret/ret/' | tr -s ' \t' ' ')
fi
check "its action is a 32-bit DLL exporting CopySample that returns with \"ret \$0x4\" (got \"$first_ret\")" \
  'grep -q "file format pei-i386" <<<"$headers" && grep -qE "\[ *0\] CopySample$" <<<"$headers" &&
   [ "$first_ret" = "ret \$0x4" ]'
if can_run_32bit; then
  new_prefix_for install32
  install_silently "$msi32" 32 "$program_dir32" "$zip32" "$program_dir"
  check "its entry, «$product», is in the 32-bit registry view" \
    'grep -qx "32|{[-0-9A-F]*}|DisplayName|$product" <<<"$(entries)"'
  link=$(shortcut)
  check "its shortcut starts Program Files (x86)\\geotest\\geotest.exe" \
    '[ -n "$link" ] && grep -q "C:\\\\Program Files (x86)\\\\geotest\\\\geotest.exe" <<<"$(link_text "$link")"'
  check "its 32-bit action copies the sample to the shared Documents' geotest" \
    'same_files "$documents" "$sample" "$data_files"'
  (cd "$documents" && "$wine64" 'C:\Program Files (x86)\geotest\geotest-cli.exe' check >/dev/null 2>&1)
  check "its 32-bit geotest-cli.exe passes the sample there" '[ $? -eq 0 ]'
  geotest='C:\Program Files (x86)\geotest\geotest.exe'
  start "$documents" "$wine64"
  if window_of_size "$title_start" 360x250 >/dev/null; then
    pass "its 32-bit geotest.exe shows the start screen in the shortcut's folder"
  else
    fail "its 32-bit geotest.exe showed no start screen in the shortcut's folder"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  msiexec /x 'Z:'"$msi32" /qn
  check "the 32-bit package uninstalls with 0 and leaves nothing in Program Files (x86)" \
    '[ "$rc" = 0 ] && [ ! -e "$program_dir32" ] && [ "$(entry_count)" = 0 ]'
else
  # Wine's 64-bit msiexec waits without end for the 32-bit action it cannot start here: the
  # package is read instead of installed.
  echo "SKIP: installing the 32-bit package: this machine's kernel runs no 32-bit program" \
       "(Wine's 32-bit half fails), and Wine's msiexec then waits for its 32-bit action for ever;" \
       "its contents are checked instead, and the programs' imports and manifest by" \
       "windows_package_tests"
  mkdir -p "$work/x86"
  msiextract -C "$work/x86" "$msi32" >/dev/null 2>&1
  check "the 32-bit package holds the 32-bit zip's programs and the sample, for Program Files" \
    'cmp -s "$work/x86/Program Files/geotest/geotest.exe" "$zip32/geotest.exe" &&
     cmp -s "$work/x86/Program Files/geotest/geotest-cli.exe" "$zip32/geotest-cli.exe" &&
     same_files "$work/x86/Program Files/geotest/sample" "$sample" "$data_files" &&
     grep -qx "INSTALLDIR.ProgramFilesFolder.geotest" <<<"$(msiinfo export "$msi32" Directory | tr -d "\r")" &&
     grep -q "Template: Intel;1049" <<<"$(msiinfo suminfo "$msi32")"'
fi

finish
