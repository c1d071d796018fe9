#!/usr/bin/env bash
# Start-up of geotest.exe under Wine against a bare Win32 window of the same size and caption,
# side by side under Xvfb: the time from process start until the start screen is mapped, over
# RUNS runs each. One Wine server runs throughout, as on a desktop where Wine is already up.
# Usage: bench/startup-windows.sh [RUNS]   (default 15; builds build/ and build-windows/ first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
wbuild="${GEOTEST_WINDOWS_BUILD_DIR:-$root/build-windows}"
runs="${1:-15}"
"$root/scripts/build.sh" >/dev/null
"$root/scripts/build-windows.sh" >/dev/null

source "$root/screens/tests/xtest_lib.sh"
start_xvfb
export WINEPREFIX="$wbuild/wine-prefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
"${wine%/*}/wineserver" -p
"$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1
trap '"${wine%/*}/wineserver" -k; kill $(jobs -p) 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

probe="$build/bench/bench_startup_probe"
title="Тест по географии"
program_times=() bare_times=()
cd "$root/sample"
for i in $(seq "$runs"); do
  read -r t _ < <("$probe" "$title" "$wine" "$wbuild/screens/geotest.exe" 2>/dev/null)
  program_times+=("$t")
  read -r t _ < <("$probe" "$title" "$wine" "$wbuild/bench/bench_bare_window_win32.exe" 2>/dev/null)
  bare_times+=("$t")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
pt=$(median "${program_times[@]}") bt=$(median "${bare_times[@]}")
echo "runs: $runs each, alternating, under Wine"
printf 'start-up to the mapped window (median): geotest.exe %.1f ms, bare Win32 window %.1f ms, ratio %.2f\n' \
  "$pt" "$bt" "$(echo "$pt / $bt" | bc -l)"
