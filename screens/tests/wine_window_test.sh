#!/usr/bin/env bash
# The Windows program in real windows under Wine, driven with xdotool as a pupil would: a whole
# test with names typed in Cyrillic, the error box before the start screen, close requests to
# each screen through the window manager. Screenshots go to SCREENSHOT_DIR (windows-*.png).
# Runs on the display of DISPLAY when a window manager answers there (scripts/test-windows.sh
# gives one), else on an Xvfb of its own with openbox. WINEPREFIX as the Windows build sets it.
# With GEOTEST_WHOLE_TEST_ONLY=1, only the whole test (fresh_prefix_test.sh).
# WINE: the loader for WINEPREFIX (the 32-bit build's prefix needs Wine's 32-bit loader); by
# default the 64-bit one.
# Usage: [WINE=LOADER] wine_window_test.sh GEOTEST_EXE SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
geotest=$1 sample=$2 shots=$3
mkdir -p "$shots"
wine=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all

source "$(dirname "${BASH_SOURCE[0]}")/xtest_lib.sh"
use_display_with_wm
# The shared display's keyboard is given back as it was.
[ -n "$shared_display" ] && on_exit 'setxkbmap -layout us'
# Russian keys on the keyboard, as a Russian pupil's: Wine reads the layout as a program starts.
setxkbmap -layout ru || { echo "setxkbmap failed: run scripts/install-deps.sh"; exit 1; }

# Starts the program under Wine in folder $1; sets pid.
start_exe() { start "$1" "$wine"; }

# A close request through the window manager, as its title bar or task bar sends.
request_close() { wmctrl -i -c "$1"; sleep 1; }

# Whether the program still runs, with no window of it shown.
expect_running_hidden() {
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "$1 (the program ended with $?)"
  elif xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; then
    fail "$1 (the window is still shown)"
  else
    pass "$1"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# ---- A whole test as a pupil takes it -------------------------------------------------------
start_exe "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  settle
  click "$form1" 60 115
  if walk_the_test "$form1" "$sample" windows- 40 0.5; then
    # The report as the pupil reads it: copied from its box through the clipboard with Ctrl+A,
    # Ctrl+C. Wine's edit boxes take these from the Latin letters only (Windows from any layout),
    # and a and c are not on the Russian layout: xdotool would remap a spare keycode for them,
    # which Wine may read while the mapping changes. So the copy is made on the English layout,
    # kept for the rest of the test (nothing more is typed). The window manager regrabs its keys
    # after the change and may swallow a click made meanwhile.
    setxkbmap -layout us
    sleep 2
    report=""
    for _ in $(seq 10); do
      click "$form3" 100 100
      xdotool key ctrl+a ctrl+c
      sleep 0.5
      report=$(xclip -selection clipboard -o 2>/dev/null | tr -d '\r')
      [ -n "$report" ] && break
    done
    if grep -qx "Римский Корсаков Николай Андреевич" <<<"$report" &&
       grep -qx "Количество набранных баллов: 34" <<<"$report" &&
       grep -qx "Это соответствует оценке: 5" <<<"$report"; then
      pass "the report names the pupil as typed and gives 34 points, grade 5"
    else
      import -window "$form3" "$shots/failed-report.png"
      fail "the report reads: $report (active window: $(xdotool getactivewindow getwindowname 2>&1); $shots/failed-report.png)"
    fi
    click "$form3" 333 364
    expect_exit_zero "Выход on the results screen exits with 0"
  else
    kill "$pid" 2>/dev/null
  fi
else
  fail "the start screen did not appear"
  kill "$pid" 2>/dev/null
fi

[ "${GEOTEST_WHOLE_TEST_ONLY:-}" = 1 ] && { finish; exit; }

# ---- Close requests to each screen ----------------------------------------------------------
start_exe "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  settle
  request_close "$form1"
  expect_exit_zero "closing the start screen exits with 0"
else
  fail "the start screen did not appear"
  kill "$pid" 2>/dev/null
fi

start_exe "$sample"
if form1=$(window_of_size "$title_start" 360x250) && form2=$(to_question_screen "$form1"); then
  settle
  request_close "$form2"
  expect_running_hidden "closing the question screen hides it; the program runs on" "$title_start"
else
  fail "the question screen did not appear"
  kill "$pid" 2>/dev/null
fi

start_exe "$sample"
if form1=$(window_of_size "$title_start" 360x250) && form2=$(to_question_screen "$form1"); then
  for _ in $(seq "$questions"); do click "$form2" 781 284; done
  if form3=$(wait_window "$title_results"); then
    settle
    request_close "$form3"
    expect_running_hidden "closing the results screen hides it; the program runs on" "$title_results"
  else
    fail "the results screen did not appear"
    kill "$pid" 2>/dev/null
  fi
else
  fail "the question screen did not appear"
  kill "$pid" 2>/dev/null
fi

# ---- Without the Pic folder an error box comes before the start screen -----------------------
error_box_before_start_screen "$sample" "$shots/windows-error-box.png" "$wine"

finish
