#!/usr/bin/env bash
# The real program on a real desktop's window manager under Xvfb (1920x1080), with the
# accessibility bus running as in a desktop session.
#   close  a close request to each of the three screens: the program ends with 0 or, where the
#          window manager refuses the close, keeps its window; it never runs on with none shown.
#   scale  at scale factors 1.25, 1.5 and 2, each screen shows no scroll bar at its design size
#          and lies wholly on the screen.
#   a11y   each screen's controls carry the names a screen reader needs.
# Usage: desktop_test.sh GEOTEST XCLIENT SAMPLE_DIR WM|none CHECK...
set -uo pipefail
geotest=$1 xclient=$2 sample=$3 wm=$4
shift 4
checks=("$@")
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/xtest_lib.sh"
screen_w=1920 screen_h=1080
start_xvfb "${screen_w}x${screen_h}"
command -v wmctrl >/dev/null || { echo "missing wmctrl: run scripts/install-deps.sh"; exit 1; }
start_atspi || { echo "the accessibility bus did not start"; exit 1; }
if [ "$wm" != none ]; then
  start_wm "$wm" || { echo "the window manager $wm did not start"; exit 1; }
fi
atspi() { /usr/bin/python3 "$here/atspi_check.py" "$@"; }

# Sends a close request to window $1 (titled $2) the way the desktop does: through the window
# manager where there is one. Sets outcome to "exited", "kept" or "no window".
close_request() {
  local window=$1 title=$2
  settle
  for _ in 1 2 3; do
    if [ "$wm" = none ]; then "$xclient" close "$window"; else wmctrl -i -c "$window"; fi
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || { outcome=exited; return; }
      xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$window" || break
      sleep 0.1
    done
    # Qt can drop a request that comes moments after the window was first mapped: ask again
    # while the window stays.
  done
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || { outcome=exited; return; }
    sleep 0.1
  done
  if [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; then outcome=kept; else outcome="no window"; fi
}

# Judges the outcome of a close request to screen $1; a kept window is then left by its exit
# button at design pixels ($3, $4) of window $2.
judge_close() {
  local screen=$1 window=$2
  case $outcome in
    exited)
      wait_exit "$pid"
      [ "$code" = 0 ] && pass "$wm: a close request to the $screen ends the program with 0" ||
        fail "$wm: a close request to the $screen ended the program with $code"
      ;;
    kept)
      pass "$wm: the window manager refused the close of the $screen and the window stays"
      click "$window" "$3" "$4"
      expect_exit_zero "$wm: Выход after the refused close exits with 0"
      ;;
    *)
      fail "$wm: after a close request to the $screen the program runs on with no window"
      kill "$pid"
      ;;
  esac
}

check_close() {
  start "$sample"
  if form1=$(window_of_size "$title_start" 360x250); then
    close_request "$form1" "$title_start"
    judge_close "start screen" "$form1" 317 228
  else
    fail "$wm: the start screen did not appear"; kill "$pid"
  fi

  start "$sample"
  if form1=$(window_of_size "$title_start" 360x250) && form2=$(to_question_screen "$form1"); then
    close_request "$form2" "$title_start"
    judge_close "question screen" "$form2" 781 316
  else
    fail "$wm: the question screen did not appear"; kill "$pid"
  fi

  start "$sample"
  if form1=$(window_of_size "$title_start" 360x250) && form2=$(to_question_screen "$form1"); then
    for _ in $(seq "$questions"); do click "$form2" 781 284; done
    if form3=$(window_of_size "$title_results" 377x382); then
      close_request "$form3" "$title_results"
      judge_close "results screen" "$form3" 333 364
    else
      fail "$wm: the results screen did not appear"; kill "$pid"
    fi
  else
    fail "$wm: the question screen did not appear"; kill "$pid"
  fi
}

# Window $1 (the $2) at scale $scale: no scroll bar, and its frame wholly on the screen.
expect_fits() {
  local window=$1 screen=$2 x y w h left=0 right=0 top=0 bottom=0 bars extents
  settle
  bars=$(atspi scroll-bars)
  [ "$bars" = 0 ] && pass "$wm at $scale: the $screen shows no scroll bar" ||
    fail "$wm at $scale: the $screen shows $bars scroll bars at its design size"
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
  if [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le "$screen_w" ] &&
     [ $((y + h + bottom)) -le "$screen_h" ]; then
    pass "$wm at $scale: the $screen lies on the screen"
  else
    fail "$wm at $scale: the $screen runs off the screen (client ${w}x${h} at $x,$y, frame $extents)"
  fi
}

check_scale() {
  for scale in 1.25 1.5 2; do
    (cd "$sample" && QT_SCALE_FACTOR=$scale exec "$geotest" 2>/dev/null) &
    pid=$!
    if form1=$(window_of_size "$title_start" 360x250); then
      expect_fits "$form1" "start screen"
      if form2=$(to_question_screen "$form1"); then
        expect_fits "$form2" "question screen"
        for _ in $(seq "$questions"); do click "$form2" 781 284; done
        if form3=$(window_of_size "$title_results" 377x382); then
          expect_fits "$form3" "results screen"
        else
          fail "$wm at $scale: the results screen did not appear"
        fi
      else
        fail "$wm at $scale: the question screen did not appear"
      fi
    else
      fail "$wm at $scale: the start screen did not appear"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  scale=1
}

# Runs an atspi_check.py command and counts its lines.
atspi_expect() {
  local line
  while IFS= read -r line; do
    case $line in
      PASS:*) pass "${line#PASS: }" ;;
      FAIL:*) fail "${line#FAIL: }" ;;
    esac
  done < <(atspi "$@")
}

check_a11y() {
  start "$sample"
  if form1=$(window_of_size "$title_start" 360x250); then
    atspi_expect start-screen
    if form2=$(to_question_screen "$form1"); then
      atspi_expect question-screen 1
      click "$form2" 781 284
      atspi_expect question-screen 2
      for _ in $(seq 14); do click "$form2" 781 284; done
      if window_of_size "$title_results" 377x382 >/dev/null; then
        atspi_expect results-screen
      else
        fail "the results screen did not appear"
      fi
    else
      fail "the question screen did not appear"
    fi
  else
    fail "the start screen did not appear"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

for check in "${checks[@]}"; do
  "check_$check"
done
finish
