#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs it; the tests labelled x11 (real windows), package and valgrind stay in the
# plain build (under strace and ASan at once the program starts too slowly for their waits).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_ASAN_BUILD_DIR:-$root/build-asan}"
source "$root/scripts/stages.sh"
"$root/scripts/install-deps.sh"
stage "sanitizers: build" env GEOTEST_PRESET=linux-asan GEOTEST_BUILD_DIR="$build" \
  "$root/scripts/build.sh" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
stage "sanitizers: tests" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" \
  -LE "x11|package|valgrind" --output-junit "$(stage_junit "$build")"
