#!/usr/bin/env bash
# The Windows editor in its real window under Wine, driven with xdotool: started on a folder
# without a set, a set opened with «Открыть…» in Windows' own folder dialog, question 3's text
# changed, a photo chosen in Windows' own file dialog, other letters ticked, saved with
# Ctrl+S, the window closed through the window manager; then the files are the teacher's and
# check passes. Runs on the display of DISPLAY when a window manager answers there
# (scripts/test-windows.sh gives one), else on an Xvfb of its own with openbox. WINEPREFIX as the
# Windows build sets it; WINE: the loader for it (by default the 64-bit one).
# Usage: [WINE=LOADER] wine_editor_walk_test.sh GEOTEST_EDITOR_EXE GEOTEST_CLI_EXE SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
editor=$1 cli=$2 sample=$3 shots=$4
mkdir -p "$shots"
wine=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all

source "$(dirname "${BASH_SOURCE[0]}")/../../../screens/tests/xtest_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/windows-lib.sh"  # windows_path
use_display_with_wm

set_dir="$work/set"
mkdir -p "$set_dir"
cp -r "$sample/Question" "$sample/Pic" "$sample/Answer" "$set_dir/"
convert -size 800x600 xc:'#2040c0' "$work/photo.png"
old_picture=$(md5sum <"$set_dir/Pic/Pic 3.bmp")
old_key4=$(md5sum <"$set_dir/Answer/Answer 4.txt")

first="$work/first"
mkdir -p "$first"
(cd "$first" && exec "$wine" "$editor" "$(windows_path "$first")" 2>/dev/null) &
pid=$!
if ! window=$(wait_window "Редактор теста — .*first"); then
  fail "the editor's window did not appear"
  finish
  exit
fi
sleep 1
pass "the editor opens the folder given"

click "$window" $((640 + 40)) $((8 + 12))
answer_dialog "Папка теста" "$(windows_path "$set_dir")" 20 1 "Windows' folder dialog"
wait_window "Редактор теста — .*set" >/dev/null &&
  pass "«Открыть…» opens the chosen folder's set" || fail "the chosen folder was not opened"
check "nothing is written into the first folder" '[ -z "$(ls -A "$first")" ]'
sleep 0.5

click "$window" $((8 + 40 * 2 + 19)) 20
click "$window" 240 340
xdotool key ctrl+End
xdotool type --delay 40 " Changed by the teacher."

click "$window" $((744 + 37)) $((288 + 12))
answer_dialog "Рисунок к вопросу 3" "$(windows_path "$work/photo.png")" 20 1 "Windows' file dialog"

tick() { click "$window" $((496 + 40 * (($1 - 1) / 2) + 7)) $((320 + 24 * (($1 - 1) % 2) + 8)); }
tick 2
tick 6
tick 10
sleep 0.5
import -window "$window" "$shots/windows-editor-question-3.png"
xdotool key ctrl+s
sleep 1

wmctrl -i -c "$window"
wait_exit "$pid"
check "the editor, saved, closes without a question and exits with 0" '[ "$code" = 0 ]'

check "the key holds exactly К" \
  '[ "$(od -An -tx1 "$set_dir/Answer/Answer 3.txt" | tr -d " \n")" = ca0d0a ]'
check "question 3's text ends with what the teacher typed" \
  'iconv -f cp1251 -t utf-8 "$set_dir/Question/Question 3.txt" | tr -d "\r" |
   grep -q "^К) Канада Changed by the teacher\.$"'
check "question 3's picture is the photo, fitted to 320 x 240" \
  '[ "$(md5sum <"$set_dir/Pic/Pic 3.bmp")" != "$old_picture" ] &&
   [ "$(identify -format %wx%h "$set_dir/Pic/Pic 3.bmp")" = 320x240 ]'
check "a file the teacher did not touch is byte for byte as it was" \
  '[ "$(md5sum <"$set_dir/Answer/Answer 4.txt")" = "$old_key4" ]'
check "check passes on the saved set" \
  '(cd "$set_dir" && "$wine" "$cli" check >/dev/null 2>&1)'

finish
