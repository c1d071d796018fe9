#!/usr/bin/env bash
# Sets everything up, builds and starts the test in windows on the bundled sample data set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
geotest opens windows, but there is no display here to open them on (DISPLAY is not set).
Run this command from a desktop session, or take the test without windows:
  cd "$root/sample" && "$build/tools/geotest-cli" run
MSG
  exit 1
fi
# The program reads its data set from the folder it is started in.
cd "$root/sample"
exec "$build/screens/geotest"
