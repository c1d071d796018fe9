#!/usr/bin/env bash
# Sets everything up, builds and runs the whole test suite: the Linux build, then the Windows
# programs under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "${GEOTEST_BUILD_DIR:-$root/build}" && ctest --output-on-failure -j"$(nproc)")
"$root/scripts/test-windows.sh"
