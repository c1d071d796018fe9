#!/usr/bin/env bash
# Start-up of geotest against a bare Qt Widgets window, side by side under Xvfb: the time from
# process start until the start screen is mapped, and peak memory, over RUNS runs each.
# Usage: bench/startup.sh [RUNS]   (default 15; builds into build/ first)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
runs="${1:-15}"
"$root/scripts/build.sh" >/dev/null

source "$root/screens/tests/xtest_lib.sh"
start_xvfb

probe="$build/bench/bench_startup_probe"
title="Тест по географии"
program_times=() bare_times=() program_rss=() bare_rss=()
cd "$root/sample"
for i in $(seq "$runs"); do
  read -r t m < <("$probe" "$title" "$build/screens/geotest" 2>/dev/null)
  program_times+=("$t"); program_rss+=("$m")
  read -r t m < <("$probe" "$title" "$build/bench/bench_bare_window" 2>/dev/null)
  bare_times+=("$t"); bare_rss+=("$m")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
pt=$(median "${program_times[@]}") bt=$(median "${bare_times[@]}")
pm=$(median "${program_rss[@]}") bm=$(median "${bare_rss[@]}")
echo "runs: $runs each, alternating"
printf 'start-up to the mapped window (median): geotest %.1f ms, bare Qt window %.1f ms, ratio %.2f (target <= 1.10)\n' \
  "$pt" "$bt" "$(echo "$pt / $bt" | bc -l)"
printf 'peak resident memory (median): geotest %.1f MB, bare Qt window %.1f MB, difference %.1f MB (target <= 15)\n' \
  "$(echo "$pm / 1024" | bc -l)" "$(echo "$bm / 1024" | bc -l)" "$(echo "($pm - $bm) / 1024" | bc -l)"
