#!/usr/bin/env bash
# Start-up of geotest.exe under Wine against the same three windows written directly on Win32
# (bench_plain_screens_win32) and against a bare Win32 window, side by side under Xvfb: the time
# from process start until the start screen is mapped, over RUNS runs each, with a lean font set
# and with the machine's own, made large. One Wine server runs throughout each set, as on a
# desktop where Wine is already up. Then geotest-editor.exe on a copy of the sample, until its
# window is mapped with question 1 shown and the set checked, against geotest.exe.
# Usage: bench/startup-windows.sh [RUNS]   (default 15; builds build/ and build-windows/ first;
# GEOTEST_PROGRAM=path measures another build of geotest.exe in its place)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
runs="${1:-15}"
source "$root/screens/tests/xtest_lib.sh"
source "$root/scripts/windows-lib.sh"  # $build64, the 64-bit build
# A build made already (CI's, a developer's) is brought up to date in the programs measured only:
# the whole Windows build and its packages again would take a minute for nothing.
if [ -f "$build/CMakeCache.txt" ] && [ -f "$build64/CMakeCache.txt" ]; then
  cmake --build "$build" -j"$(nproc)" --target bench_startup_probe >/dev/null
  cmake --build "$build64" -j"$(nproc)" --target geotest geotest-editor \
    bench_plain_screens_win32 bench_bare_window_win32 >/dev/null
else
  "$root/scripts/build.sh" >/dev/null
  "$root/scripts/build-windows.sh" >/dev/null
fi
source "$root/bench/startup-lib.sh"
ensure_many_fonts
start_xvfb  # and a scratch folder, $work
export WINEDEBUG=-all
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
write_lean_font_set "$work"

probe="$build/bench/bench_startup_probe"
launcher="$wine64"
programs=("${GEOTEST_PROGRAM:-$build64/screens/geotest.exe}"
  "$build64/bench/bench_plain_screens_win32.exe" "$build64/bench/bench_bare_window_win32.exe")
names=("geotest.exe" "the same windows on Win32" "a bare Win32 window")

# Wine keeps the fonts it has once seen in its prefix and loads them all in every process, so
# a lean desktop has a prefix of its own that has only ever seen the lean set.
in_prefix() {  # PREFIX SET_NAME [the editor too]
  export WINEPREFIX=$1
  /usr/lib/wine/wineserver -p
  "$wine64" cmd.exe /c exit </dev/null >/dev/null 2>&1
  compare_startup "$2" "$runs"
  if [ -n "${3:-}" ]; then
    compare_editor_startup "($2)" "$runs" "Редактор теста — $(windows_path "$work/set")" \
      "$build64/editor/window/geotest-editor.exe" "$(windows_path "$work/set")"
  fi
  /usr/lib/wine/wineserver -k
}
copy_sample "$work/set"
export FONTCONFIG_FILE="$work/fonts.conf"
make_prefix "$build64/wine-prefix-lean-fonts" win64
in_prefix "$build64/wine-prefix-lean-fonts" "lean font set, under Wine"
unset FONTCONFIG_FILE
in_prefix "$build64/wine-prefix" "the machine's font set, under Wine" editor
