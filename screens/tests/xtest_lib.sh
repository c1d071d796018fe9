# Helpers of the real-window tests: a display of their own, waiting for windows by title,
# clicks in client coordinates, the program's exit code. Expects geotest and xclient set.

passes=0
failures=0
pass() { echo "PASS: $1"; passes=$((passes + 1)); }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
finish() { echo "$passes passed, $failures failed"; [ "$failures" -eq 0 ]; }

title_start="Тест по географии"
title_results="Результаты теста по географии"
letters=(А Б В Г Д Е Ж З И К)

start_xvfb() {
  for tool in Xvfb xdotool xprop import xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
  done
  for n in $(seq 91 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null; kill $xvfb 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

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
# The visible window titled $1 whose size is $2, waiting up to 40 s for it.
window_of_size() {
  for _ in $(seq 800); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $2" && { echo "$id"; return 0; }
    done
    sleep 0.05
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
# Waits up to 40 s for the program to end and sets code to its exit code.
wait_exit() {
  for _ in $(seq 800); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; code=$?; return; }
    sleep 0.05
  done
  kill -9 "$1"; wait "$1" 2>/dev/null; code=timeout
}
start() { (cd "$1" && exec "$geotest" 2>/dev/null) & pid=$!; }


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

# Answers all fifteen questions of the data set in $1 with the options of its keys.
answer_all() {
  local dir=$1 window=$2
  for n in $(seq 15); do
    while IFS= read -r line; do
      line=${line%$'\r'}
      for k in $(seq 10); do
        [ "$line" = "${letters[$((k - 1))]}" ] || continue
        click "$window" $((496 + 40 * ((k - 1) / 2) + 7)) $((288 + 24 * ((k - 1) % 2) + 8))
      done
    done < <(iconv -f cp1251 -t utf-8 "$dir/Answer/Answer $n.txt")
    click "$window" 781 284
  done
}
