#!/usr/bin/env bash
# The real program in real windows under Xvfb, driven with xdotool as a pupil would.
# Usage: real_window_test.sh GEOTEST XCLIENT SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
geotest=$1 xclient=$2 sample=$3 shots=$4
mkdir -p "$shots"

source "$(dirname "${BASH_SOURCE[0]}")/xtest_lib.sh"
start_xvfb

# ---- A whole test as a pupil takes it -------------------------------------------------------
start "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  if walk_the_test "$form1" "$sample" "" 20 0.3; then
    click "$form3" 333 364
    expect_exit_zero "Выход on the results screen exits with 0"
  fi
else
  fail "the start screen did not appear"
fi

# ---- Closing the main window ends the program ------------------------------------------------
start "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  settle
  close_window "$form1" "$title_start"
  expect_exit_zero "closing the start screen exits with 0"
else
  fail "the start screen did not appear"
fi

# ---- Closing the question screen, the only window shown, ends the program -----------------------
start "$sample"
if form1=$(window_of_size "$title_start" 360x250) && form2=$(to_question_screen "$form1"); then
  settle
  close_window "$form2" "$title_start"
  expect_exit_zero "closing the question screen, with no other window shown, exits with 0"
else
  fail "the question screen did not appear"
fi

# ---- Without the Pic folder an error box comes before the start screen -----------------------
error_box_before_start_screen "$sample" "$shots/error-box.png"

finish
