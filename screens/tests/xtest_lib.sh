# Helpers of the real-window tests: a display of their own (optionally with a window manager and
# the accessibility bus), waiting for windows by title, clicks in design pixels, the program's
# exit code. Expects geotest set; xclient where a test sends close requests without a window
# manager.

# Titles searched for and names typed are Cyrillic: UTF-8 whatever locale the caller has.
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"

title_start="Тест по географии"
title_results="Результаты теста по географии"
letters=(А Б В Г Д Е Ж З И К)  # OptionLetters (engine/Engine.h), OptionCount of them
questions=15  # QuestionCount (platform/DataSetLayout.h)
# The display's scale factor: clicks and sizes are given in design pixels and multiplied by it.
scale=1

# Starts Xvfb on a free display (screen size $1, default 1280x1024) and a scratch folder. Xvfb
# picks the display number itself and says it once it takes connections, so tests started at
# once never take the same display.
start_xvfb() {
  local size=${1:-1280x1024} number=
  for tool in Xvfb xdotool xprop import xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
  done
  work=$(mktemp -d)
  clean_up_at_exit
  # -noreset: a window manager may otherwise fail to connect once the last client has left.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/.display" \
    >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    number=$(cat "$work/.display" 2>/dev/null)
    [[ $number == *[0-9] ]] && [ "$(wc -l <"$work/.display")" -ge 1 ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
    number=
    sleep 0.05
  done
  [ -n "$number" ] || { echo "Xvfb gave no display in 10 s"; exit 1; }
  rm -f "$work/.display"
  display=":$number"
  export DISPLAY=$display
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
}

# on_exit COMMAND: run at exit, before the display and the scratch folder go (last given, first
# run).
on_exit() { _at_exit="$1; ${_at_exit:-}"; }

# At exit: the on_exit commands, the test's own processes, its session bus and Xvfb (when it
# started them), the scratch folder $work; then whatever the caller had to do at exit (a run's
# stage times).
clean_up_at_exit() {
  _caller_exit_trap=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
  trap _clean_up EXIT
}
# Each step whatever the one before did (a test may run under set -e).
_clean_up() {
  eval "${_at_exit:-}" || true
  kill $(jobs -p) 2>/dev/null || true
  [ -z "${_own_bus:-}" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
  eval "${_caller_exit_trap:-}"
}

# The display of DISPLAY when a window manager answers there (scripts/test-windows.sh gives one
# to a whole run; shared_display=1), else an Xvfb of the test's own with openbox; a scratch
# folder $work either way.
use_display_with_wm() {
  shared_display=
  if [ -n "${DISPLAY:-}" ] && wmctrl -m >/dev/null 2>&1; then
    shared_display=1
    work=$(mktemp -d)
    clean_up_at_exit
  else
    start_xvfb
    start_wm openbox || { echo "openbox did not start"; exit 1; }
  fi
}

# The command that starts window manager $1 standalone on the display.
wm_command() {
  case $1 in
    xfwm4) echo "xfwm4 --compositor=off" ;;
    marco) echo "marco --no-composite" ;;
    metacity) echo "metacity --no-composite" ;;
    mutter) echo "mutter --x11 --sm-disable" ;;
    kwin) echo "kwin_x11" ;;
    *) echo "$1" ;;
  esac
}

# Starts window manager $1 and waits until it answers (up to 20 s).
start_wm() {
  $(wm_command "$1") >/dev/null 2>&1 &
  for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# A session bus and the accessibility bus, as a desktop session has; programs started after
# this expose their widgets to screen readers.
start_atspi() {
  eval "$(dbus-launch --sh-syntax)"
  _own_bus=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

# Design pixels to device pixels.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# Prints the visible windows titled exactly $1, waiting up to 40 s for one (a loaded machine and
# strace slow the program down).
wait_window() {
  for _ in $(seq 800); do
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) && [ -n "$ids" ] && { echo "$ids"; return 0; }
    sleep 0.05
  done
  return 1
}
# Waits up to 40 s until no visible window is titled exactly $1.
wait_gone() {
  for _ in $(seq 800); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}
# The visible window titled $1 whose client size is $2 (design pixels, "360x250") at the display's
# scale, give or take the device pixel or two a window manager takes; waits up to 40 s for it.
window_of_size() {
  local want_w=$(px "${2%x*}") want_h=$(px "${2#*x}")
  for _ in $(seq 800); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      local geometry w h
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
      w=${geometry%x*} h=${geometry#*x}
      [ -n "$geometry" ] && [ $((w - want_w)) -le 0 ] && [ $((w - want_w)) -ge -3 ] &&
        [ $((h - want_h)) -le 0 ] && [ $((h - want_h)) -ge -3 ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}
settle() { sleep 0.5; }

# Answers the file or folder dialog titled $1: types $2 into its name box once it has had $4
# seconds to take the focus, $3 ms between keys, and presses Return. $5 names it in the report.
answer_dialog() {
  local title=$1 text=$2 delay=$3 pause=$4 what=$5
  if wait_window "$title" >/dev/null; then
    sleep "$pause"
    xdotool type --delay "$delay" "$text"
    xdotool key Return
    wait_gone "$title" && pass "$what takes what was typed and closes" || fail "$what stayed open"
  else
    fail "no $what («$title»)"
  fi
}
# Sends the close request a title bar's close button sends and waits up to 40 s for window $1
# (titled $2) to be gone.
close_window() {
  "$xclient" close "$1"
  for _ in $(seq 800); do
    xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
}
# Clicks at design pixels ($2, $3) of window $1's client area.
click() { xdotool mousemove --window "$1" "$(px "$2")" "$(px "$3")" click 1; sleep 0.05; }
# Waits up to 40 s for the program to end and sets code to its exit code.
wait_exit() {
  for _ in $(seq 800); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; code=$?; return; }
    sleep 0.05
  done
  kill -9 "$1"; wait "$1" 2>/dev/null; code=timeout
}

# Waits for the program to end and passes "$1" when its exit code is 0.
expect_exit_zero() {
  wait_exit $pid
  [ "$code" = 0 ] && pass "$1" || fail "$1 (exit code $code)"
}

# Starts the program in folder $1 (further arguments go before it, such as strace); sets pid.
start() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@" "$geotest" 2>/dev/null) &
  pid=$!
}

# From the start screen (window $1) to the question screen; prints its window.
to_question_screen() {
  click "$1" 68 228
  window_of_size "$title_start" 824x338
}

# Answers all the questions of the data set in $1 with the options of its keys.
answer_all() {
  local dir=$1 window=$2
  for n in $(seq "$questions"); do
    while IFS= read -r line; do
      line=${line%$'\r'}
      for k in $(seq "${#letters[@]}"); do
        [ "$line" = "${letters[$((k - 1))]}" ] || continue
        click "$window" $((496 + 40 * ((k - 1) / 2) + 7)) $((288 + 24 * ((k - 1) % 2) + 8))
      done
    done < <(iconv -f cp1251 -t utf-8 "$dir/Answer/Answer $n.txt")
    click "$window" 781 284
  done
}

# A pupil's whole test from the start screen (window $1, focused on the surname's box) in the
# data set $2: the three names typed, then the question screen and every question answered
# right; sets form3 to the results window, which must replace the others. Screenshots
# $shots/${3}start-screen.png, question-screen.png and results-screen.png; $4 ms between typed
# letters and $5 s for a window to be drawn (Wine needs more). Says what failed.
walk_the_test() {
  local form1=$1 dir=$2 prefix=$3 delay=$4 pause=$5 form2
  xdotool type --delay "$delay" "Римский Корсаков"
  xdotool key Tab && xdotool type --delay "$delay" "Николай"
  xdotool key Tab && xdotool type --delay "$delay" "Андреевич"
  sleep "$pause"
  import -window "$form1" "$shots/${prefix}start-screen.png"
  form2=$(to_question_screen "$form1") || { fail "the question screen did not appear"; return 1; }
  sleep "$pause"
  import -window "$form2" "$shots/${prefix}question-screen.png"
  answer_all "$dir" "$form2"
  if ! form3=$(wait_window "$title_results") || ! wait_gone "$title_start"; then
    fail "no results window after fifteen answers"
    return 1
  fi
  sleep "$pause"
  import -window "$form3" "$shots/${prefix}results-screen.png"
  pass "the results window replaces the question window"
}

# The program started in a data set without its Pic folder (made from the one in $1), with the
# further arguments before it (a Wine loader): the error box, without a caption, comes before the
# start screen, Enter dismisses it, the start screen follows and Выход ends with 0. A screenshot
# of the box goes to $2.
error_box_before_start_screen() {
  local sample=$1 shot=$2
  shift 2
  mkdir -p "$work/nopic"
  cp -r "$sample/Question" "$sample/Answer" "$work/nopic/"
  start "$work/nopic" "$@"
  local box="" names form1
  for _ in $(seq 400); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ -z "$(xdotool getwindowname "$id")" ] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.05
  done
  if [ -z "$box" ]; then
    fail "no error box without the Pic folder"
    kill "$pid" 2>/dev/null
    return
  fi
  if xdotool search --onlyvisible --name "^$title_start\$" >/dev/null 2>&1; then
    fail "the start screen was shown before the error box"
  else
    pass "the error box comes before the start screen"
  fi
  names=$(xprop -id "$box" WM_NAME _NET_WM_NAME)
  if echo "$names" | grep -q '"[^"]'; then
    fail "the error box has a caption: $names"
  else
    pass "the error box's caption is empty"
  fi
  sleep 0.5
  import -window "$box" "$shot"
  # Enter on the box's OK, asked again while the box has not yet taken the keyboard.
  for _ in $(seq 5); do
    xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
    sleep 1
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$box" || break
  done
  if form1=$(window_of_size "$title_start" 360x250); then
    pass "the start screen follows the error box"
    click "$form1" 317 228
    expect_exit_zero "Выход on the start screen exits with 0"
  else
    fail "no start screen after the error box"
    kill "$pid" 2>/dev/null
  fi
}
