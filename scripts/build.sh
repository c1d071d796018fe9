#!/usr/bin/env bash
# Configures and builds geotest in build/ (or $GEOTEST_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
preset="${GEOTEST_PRESET:-linux}"  # CMakePresets.json
source "$root/scripts/build-lib.sh"
(cd "$root" && cmake --preset "$preset" -B "$build" -DGEOTEST_WERROR="$werror" \
  ${launcher_args[@]+"${launcher_args[@]}"} "$@" >/dev/null)
cmake --build "$build" -j"$(nproc)"
