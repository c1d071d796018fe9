#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite: the Linux build on Qt 6, what touches
# Qt again on Qt 5.15 (build-qt5/), then the Windows programs under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "${GEOTEST_BUILD_DIR:-$root/build}" && ctest --output-on-failure -j"$(nproc)")
GEOTEST_PRESET=linux-qt5 GEOTEST_BUILD_DIR="${GEOTEST_QT5_BUILD_DIR:-$root/build-qt5}" "$root/scripts/build.sh"
(cd "${GEOTEST_QT5_BUILD_DIR:-$root/build-qt5}" && ctest --output-on-failure -j"$(nproc)")
bash "$root/desktop/tests/deb_swap_test.sh" "${GEOTEST_BUILD_DIR:-$root/build}" "${GEOTEST_QT5_BUILD_DIR:-$root/build-qt5}"
"$root/scripts/test-windows.sh"
