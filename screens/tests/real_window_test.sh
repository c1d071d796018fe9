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
  xdotool type --delay 20 "Римский Корсаков"
  xdotool key Tab && xdotool type --delay 20 "Николай"
  xdotool key Tab && xdotool type --delay 20 "Андреевич"
  sleep 0.2
  import -window "$form1" "$shots/start-screen.png"
  form2=$(to_question_screen "$form1") || fail "the question screen did not appear"
  sleep 0.3
  import -window "$form2" "$shots/question-screen.png"
  answer_all "$sample" "$form2"
  if form3=$(wait_window "$title_results") && wait_gone "$title_start"; then
    sleep 0.3
    import -window "$form3" "$shots/results-screen.png"
    pass "the results window replaces the question window"
    click "$form3" 333 364
    expect_exit_zero "Выход on the results screen exits with 0"
  else
    fail "no results window after fifteen answers"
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
