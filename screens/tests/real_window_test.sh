#!/usr/bin/env bash
# The real program in real windows under Xvfb, driven with xdotool as a pupil would.
# Usage: real_window_test.sh GEOTEST XCLIENT SAMPLE_DIR SCREENSHOT_DIR
set -uo pipefail
geotest=$1 xclient=$2 sample=$3 shots=$4
mkdir -p "$shots"
failures=0
passes=0

for tool in Xvfb xdotool xprop import xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done

# A display of our own.
for n in $(seq 91 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

pass() { echo "PASS: $1"; passes=$((passes + 1)); }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# Prints the visible windows titled exactly $1, waiting up to 10 s for one.
wait_window() {
  for _ in $(seq 200); do
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) && [ -n "$ids" ] && { echo "$ids"; return 0; }
    sleep 0.05
  done
  return 1
}
# Waits until no visible window is titled exactly $1.
wait_gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}
# The visible window of a size, among those titled $1.
window_of_size() {
  for id in $(wait_window "$1"); do
    xdotool getwindowgeometry "$id" | grep -q "Geometry: $2" && { echo "$id"; return 0; }
  done
  return 1
}
settle() { sleep 0.5; }
# Sends close requests until the window is no longer visible: Qt sometimes drops one that comes
# within moments of the window's first map, which a person would not notice.
close_window() {
  for _ in $(seq 6); do
    "$xclient" close "$1"
    sleep 0.5
    xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | grep -qx "$1" || return 0
  done
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.05; }
# Waits up to 10 s for the program to end and sets code to its exit code.
wait_exit() {
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; code=$?; return; }
    sleep 0.05
  done
  kill -9 "$1"; wait "$1" 2>/dev/null; code=timeout
}
start() { (cd "$1" && exec "$geotest" 2>/dev/null) & pid=$!; }

title_start="Тест по географии"
title_results="Результаты теста по географии"
letters=(А Б В Г Д Е Ж З И К)

# ---- A whole test as a pupil takes it -------------------------------------------------------
start "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  xdotool type --delay 20 "Римский Корсаков"
  xdotool key Tab && xdotool type --delay 20 "Николай"
  xdotool key Tab && xdotool type --delay 20 "Андреевич"
  sleep 0.2
  import -window "$form1" "$shots/start-screen.png"
  click "$form1" 68 228
  form2=$(window_of_size "$title_start" 824x338) || fail "the question screen did not appear"
  sleep 0.3
  import -window "$form2" "$shots/question-screen.png"
  for n in $(seq 15); do
    # Tick the options of the key: option k is in column (k-1)/2, row (k-1)%2.
    while IFS= read -r line; do
      line=${line%$'\r'}
      for k in $(seq 10); do
        [ "$line" = "${letters[$((k - 1))]}" ] || continue
        click "$form2" $((496 + 40 * ((k - 1) / 2) + 7)) $((288 + 24 * ((k - 1) % 2) + 8))
      done
    done < <(iconv -f cp1251 -t utf-8 "$sample/Answer/Answer $n.txt")
    click "$form2" 781 284
  done
  if form3=$(wait_window "$title_results") && wait_gone "$title_start"; then
    sleep 0.3
    import -window "$form3" "$shots/results-screen.png"
    pass "the results window replaces the question window"
    click "$form3" 333 364
    wait_exit $pid
    [ "$code" = 0 ] && pass "Выход on the results screen exits with 0" || fail "exit code $code after Выход"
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
  wait_exit $pid
  [ "$code" = 0 ] && pass "closing the start screen exits with 0" || fail "exit code $code after closing the start screen"
else
  fail "the start screen did not appear"
fi

# ---- Closing the question screen only hides it; closing the hidden main window ends ----------
start "$sample"
if form1=$(window_of_size "$title_start" 360x250); then
  click "$form1" 68 228
  form2=$(window_of_size "$title_start" 824x338)
  settle
  close_window "$form2" "$title_start"
  if wait_gone "$title_start" && kill -0 $pid 2>/dev/null; then
    pass "closing the question screen hides it and the program goes on"
  else
    fail "closing the question screen did not just hide it"
  fi
  settle
  "$xclient" close "$form1"
  wait_exit $pid
  [ "$code" = 0 ] && pass "closing the hidden main window exits with 0" || fail "exit code $code"
else
  fail "the start screen did not appear"
fi

# ---- Without the Pic folder an error box comes before the start screen -----------------------
mkdir -p "$work/nopic"
cp -r "$sample/Question" "$sample/Answer" "$work/nopic/"
start "$work/nopic"
box=""
for _ in $(seq 200); do
  for id in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
    [ -z "$(xdotool getwindowname "$id")" ] && box=$id
  done
  [ -n "$box" ] && break
  sleep 0.05
done
if [ -n "$box" ]; then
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
  sleep 0.3
  import -window "$box" "$shots/error-box.png"
  xdotool key Return
  if form1=$(window_of_size "$title_start" 360x250); then
    pass "the start screen follows the error box"
    click "$form1" 317 228
    wait_exit $pid
    [ "$code" = 0 ] && pass "Выход on the start screen exits with 0" || fail "exit code $code"
  else
    fail "no start screen after the error box"
  fi
else
  fail "no error box without the Pic folder"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
