#!/usr/bin/env bash
# Configures and builds geotest in build/ (or $GEOTEST_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEOTEST_WERROR="$werror" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
