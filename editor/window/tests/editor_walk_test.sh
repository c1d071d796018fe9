#!/usr/bin/env bash
# A teacher's walk in the real editor window under Xvfb with a window manager, driven with
# xdotool: started from the menu with no folder, the editor makes ~/geotest and opens it as a new
# test; a copy of the sample opened with «Открыть…» in the real folder dialog, question 3's text
# changed, a photo chosen in the real file
# dialog, other letters ticked, saved with Ctrl+S, the window closed. Then check passes, the
# pupil's program reads the new text and the new picture, and a run is scored by the new key.
# Usage: editor_walk_test.sh GEOTEST_EDITOR GEOTEST_CLI XCLIENT SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
editor=$1 cli=$2 xclient=$3 sample=$4 shots=$5
mkdir -p "$shots"

source "$(dirname "${BASH_SOURCE[0]}")/../../../screens/tests/xtest_lib.sh"
use_display_with_wm
start_atspi || { fail "the accessibility bus did not start"; finish; exit; }

# The teacher's home has a Russian name; the set's folder is typed into the folder dialog.
home="$work/Учитель"
mkdir -p "$home"
set_dir="$work/set9"
mkdir -p "$set_dir"
cp -r "$sample/Question" "$sample/Pic" "$sample/Answer" "$set_dir/"
convert -size 800x600 xc:'#2040c0' "$work/photo.png"
old_picture=$(md5sum <"$set_dir/Pic/Pic 3.bmp")
old_key4=$(md5sum <"$set_dir/Answer/Answer 4.txt")

HOME="$home" "$editor" 2>/dev/null &
pid=$!
if ! window=$(wait_window "Редактор теста — $home/geotest"); then
  fail "the editor's window did not appear on ~/geotest"
  finish
  exit
fi
settle
pass "with no folder given, the editor opens ~/geotest"
check "~/geotest is made, empty: nothing is written before a save" \
  '[ -d "$home/geotest" ] && [ -z "$(ls -A "$home/geotest")" ]'

click "$window" $((640 + 40)) $((8 + 12))
answer_dialog "Папка теста" "$set_dir" 10 0.5 "the folder dialog of «Открыть…»"
wait_window "Редактор теста — $set_dir" >/dev/null &&
  pass "«Открыть…» opens the chosen folder's set" || fail "the chosen folder was not opened"
settle
# What a screen reader finds of it.
while IFS= read -r line; do
  case $line in PASS:*) pass "${line#PASS: }" ;; FAIL:*) fail "${line#FAIL: }" ;; esac
done < <(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../../../screens/tests/atspi_check.py" \
  editor "Редактор теста — $set_dir")

# Question 3, its text changed at the end.
click "$window" $((8 + 40 * 2 + 19)) 20
click "$window" 240 340
xdotool key ctrl+End
# Typed in a Russian layout: with an English one xdotool remaps a key per letter and letters drop.
[ -n "$shared_display" ] && on_exit 'setxkbmap -layout us'
setxkbmap -layout ru || { fail "setxkbmap failed: run scripts/install-deps.sh"; finish; exit; }
xdotool type --delay 20 " Изменено учителем."
setxkbmap -layout us

# A photo chosen in the file dialog: its path typed into the dialog's name box.
click "$window" $((744 + 37)) $((288 + 12))
answer_dialog "Рисунок к вопросу 3" "$work/photo.png" 10 0.5 "the file dialog of «Рисунок…»"

# The key: Б and Е cleared, К ticked.
tick() { click "$window" $((496 + 40 * (($1 - 1) / 2) + 7)) $((320 + 24 * (($1 - 1) % 2) + 8)); }
tick 2
tick 6
tick 10
settle
import -window "$window" "$shots/editor-question-3.png"
xdotool key ctrl+s
settle

close_window "$window" "Редактор теста — $set_dir"
# For whoever looks into a run where it did not end: what the screen showed then.
if xdotool search --onlyvisible --name "Редактор теста" >/dev/null 2>&1; then
  import -window root "$shots/editor-not-closed.png"
fi
wait_exit "$pid"
check "the editor, saved, closes without a question and exits with 0 (exit code $code)" \
  '[ "$code" = 0 ]'

check "the key holds exactly К" \
  '[ "$(od -An -tx1 "$set_dir/Answer/Answer 3.txt" | tr -d " \n")" = ca0d0a ]'
check "question 3's text is the teacher's, as the pupil's program reads it" \
  '"$cli" text "$set_dir/Question/Question 3.txt" | grep -qx "К) Канада Изменено учителем\."'
check "question 3's picture is the photo, fitted to 320 x 240" \
  '[ "$(md5sum <"$set_dir/Pic/Pic 3.bmp")" != "$old_picture" ] &&
   [ "$(identify -format %wx%h "$set_dir/Pic/Pic 3.bmp")" = 320x240 ]'
check "a file the teacher did not touch is byte for byte as it was" \
  '[ "$(md5sum <"$set_dir/Answer/Answer 4.txt")" = "$old_key4" ]'
check "check passes on the saved set" '"$cli" check "$set_dir" >/dev/null'

# The pupil's test, answered by the keys: the new key of question 3 scores, the old one not.
answers() {
  for n in $(seq "$questions"); do
    if [ "$n" = 3 ]; then echo "$1"; else iconv -f cp1251 -t utf-8 "$set_dir/Answer/Answer $n.txt" | tr -d '\r\n '; echo; fi
  done
}
check "a run is scored by the new key" \
  'answers К | "$cli" run "$set_dir" | grep -q "Количество ошибок: 0"'
check "the old key's answer is now wrong" \
  '! answers БЕ | "$cli" run "$set_dir" | grep -q "Количество ошибок: 0"'

# A folder that cannot be opened, as a shortcut to a share out of reach would give: said in a
# box (no one reads a terminal behind a menu), and the editor ends with 2.
"$editor" "$work/нет такой папки" 2>/dev/null &
pid=$!
if box=$(wait_window "Редактор теста"); then
  settle
  xdotool key --window "$box" Return
  wait_exit "$pid"
  check "a folder that cannot be opened is said in a box, and the editor ends with 2" '[ "$code" = 2 ]'
else
  fail "no box for a folder that cannot be opened"
  kill "$pid" 2>/dev/null
fi

finish
