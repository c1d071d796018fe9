#!/usr/bin/env bash
# Sets everything up, builds and takes the test on the bundled sample data set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
exec "${GEOTEST_BUILD_DIR:-$root/build}/tools/geotest-cli" run "$@" "$root/sample"
