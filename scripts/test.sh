#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite: the Linux build on Qt 6, what touches
# Qt again on Qt 5.15 (build-qt5/), then the Windows programs under Wine. Each stage's wall time
# and the ten slowest tests are printed at the end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/stages.sh"
qt6="${GEOTEST_BUILD_DIR:-$root/build}"
qt5="${GEOTEST_QT5_BUILD_DIR:-$root/build-qt5}"
stage "dependencies" "$root/scripts/install-deps.sh"
stage "Linux, Qt 6: build" "$root/scripts/build.sh"
stage "Linux, Qt 6: tests" ctest --test-dir "$qt6" --output-on-failure -j"$(nproc)" \
  --output-junit "$(stage_junit "$qt6")"
stage "Linux, Qt 5: build" env GEOTEST_PRESET=linux-qt5 GEOTEST_BUILD_DIR="$qt5" "$root/scripts/build.sh"
stage "Linux, Qt 5: tests" ctest --test-dir "$qt5" --output-on-failure -j"$(nproc)" \
  --output-junit "$(stage_junit "$qt5")"
stage "Linux: the .deb swap" bash "$root/desktop/tests/deb_swap_test.sh" "$qt6" "$qt5"
"$root/scripts/test-windows.sh"
