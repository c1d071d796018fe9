#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each for SECONDS (default 30) on a copy of its seed corpus in fuzz/corpus, as many side by
# side as the machine has cores.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="${GEOTEST_FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bitmap key_reader question_text encoding source)

source "$root/scripts/build-lib.sh"
(cd "$root" && cmake --preset fuzz -B "$build" ${launcher_args[@]+"${launcher_args[@]}"} >/dev/null)
cmake --build "$build" -j"$(nproc)" --target fuzz_make_seeds $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

mkdir -p "$build/artifacts"
# Runs one fuzzer for its whole time; its status in $build/fuzz_TARGET.status.
fuzz() {
  local target=$1 corpus="$build/corpus/$1" status=0
  rm -f "$build/fuzz_$target.status"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$target"/* "$corpus/"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" \
    >"$build/fuzz_$target.log" 2>&1 || status=$?
  echo "$status" >"$build/fuzz_$target.status"
}
# One fuzzer a core at a time, each for its whole time.
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
wait
failed=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target for ${seconds}s"
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|ERROR|SUMMARY" "$build/fuzz_$target.log" || true
  if [ "$(cat "$build/fuzz_$target.status" 2>/dev/null || echo 1)" -ne 0 ]; then
    echo "fuzz_$target found a failure (see $build/fuzz_$target.log and $build/artifacts)"
    failed=1
  fi
done
exit "$failed"
