#!/usr/bin/env bash
# Start-up of geotest against the same three windows written directly in Qt Widgets
# (bench_plain_screens) and against one bare Qt window, side by side under Xvfb: the time from
# process start until the start screen is mapped, and peak memory, over RUNS runs each, with a
# lean font set (fontconfig told of four font folders) and with the machine's own, made large.
# Then the teacher's editor started on a copy of the sample, until its window is mapped with
# question 1 shown and the set checked, against geotest until its start screen is mapped.
# Usage: bench/startup.sh [RUNS]   (default 15; builds into build/ first; GEOTEST_PROGRAM=path
# measures another build of the program in its place)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
runs="${1:-15}"
"$root/scripts/build.sh" >/dev/null

source "$root/screens/tests/xtest_lib.sh"
source "$root/bench/startup-lib.sh"
ensure_many_fonts
start_xvfb  # and a scratch folder, $work
write_lean_font_set "$work"

probe="$build/bench/bench_startup_probe"
launcher=""
programs=("${GEOTEST_PROGRAM:-$build/screens/geotest}" "$build/bench/bench_plain_screens"
  "$build/bench/bench_bare_window")
names=("geotest" "the same windows in Qt" "a bare Qt window")
FONTCONFIG_FILE="$work/fonts.conf" compare_startup "lean font set" "$runs"
compare_startup "the machine's font set" "$runs"

# The editor opens ~/geotest when given no folder.
copy_sample "$work/home/geotest"
HOME="$work/home" compare_editor_startup "(the machine's font set)" "$runs" \
  "Редактор теста — $work/home/geotest" "$build/editor/window/geotest-editor"
