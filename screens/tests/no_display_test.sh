#!/usr/bin/env bash
# geotest started outside a graphical session (no DISPLAY, or one whose X server is gone) says
# in Russian that it needs a desktop and how to take the test in a terminal, and ends with 1
# instead of aborting in the toolkit.
# Usage: no_display_test.sh GEOTEST SAMPLE_DIR
set -uo pipefail
geotest=$1 sample=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The environment's DISPLAY, and what the message should name.
while IFS='|' read -r display named; do
  if [ -n "$display" ]; then set_display=("DISPLAY=$display"); else set_display=(-u DISPLAY); fi
  (cd "$sample" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${set_display[@]}" "$geotest" \
     >/dev/null 2>"$out")
  code=$?
  if [ "$code" = 1 ] && grep -q "нет графического сеанса рабочего стола ($named)" "$out" &&
     grep -q "^  geotest-cli run$" "$out" && ! grep -qi "qt" "$out"; then
    pass "DISPLAY '${display}': exit 1 and the Russian message"
  else
    fail "DISPLAY '${display}': exit $code, said:"; cat "$out"
  fi
done <<'ROWS'
|переменная DISPLAY не задана
:197|недоступен дисплей :197
ROWS
finish
