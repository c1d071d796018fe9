#!/usr/bin/env bash
# The editor's window at the scales the pupil's screens are checked at, each on a screen of the
# size that scale is used on: 1 on 1366x768 (the smallest school laptop), 1.25 and 1.5 on
# 1920x1080, 2 on 2560x1440, with openbox. At each: its client area the design size times the
# scale, wholly on the screen with its frame, and no scroll bar (the sample's questions and
# findings fit their boxes).
# Usage: editor_scale_test.sh GEOTEST_EDITOR SAMPLE_DIR
set -uo pipefail
editor=$1 sample=$2
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/../../../screens/tests/xtest_lib.sh"

at_scale() {  # at_scale SCALE SCREEN: one display of its own
  scale=$1
  local screen=$2 screen_w=${2%x*} screen_h=${2#*x}
  start_xvfb "$screen"
  start_wm openbox || { fail "openbox did not start"; finish; return; }
  start_atspi || { fail "the accessibility bus did not start"; finish; return; }
  local set_dir="$work/set"
  mkdir -p "$set_dir"
  cp -r "$sample/Question" "$sample/Pic" "$sample/Answer" "$set_dir/"
  QT_SCALE_FACTOR=$scale "$editor" "$set_dir" 2>/dev/null &
  local window
  if ! window=$(window_of_size "Редактор теста — $set_dir" 824x548); then
    fail "at $scale on $screen: no editor window of 824x548 design pixels"
    finish
    return
  fi
  settle
  local bars
  bars=$(/usr/bin/python3 "$here/../../../screens/tests/atspi_check.py" scroll-bars geotest-editor)
  check "at $scale on $screen: no scroll bar (found $bars)" '[ "$bars" = 0 ]'
  local X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0 extents
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
  check "at $scale on $screen: the window and its frame lie wholly on the screen (client ${WIDTH}x$HEIGHT at $X,$Y, frame ${extents:-none})" \
    '[ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] && [ $((X + WIDTH + right)) -le "$screen_w" ] &&
     [ $((Y + HEIGHT + bottom)) -le "$screen_h" ]'
  finish
}

for row in "1 1366x768" "1.25 1920x1080" "1.5 1920x1080" "2 2560x1440"; do
  # A subshell each: its display, bus and window go when it ends.
  # shellcheck disable=SC2086  # the row's two words
  if (at_scale $row); then
    pass "the editor at scale ${row% *} on ${row#* }"
  else
    fail "the editor at scale ${row% *} on ${row#* }"
  fi
done
finish
