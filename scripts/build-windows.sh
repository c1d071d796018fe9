#!/usr/bin/env bash
# Builds the Windows programs (MinGW-w64, linked statically) for 64-bit Windows into
# build-windows/ (or $GEOTEST_WINDOWS_BUILD_DIR) and for 32-bit Windows into build-windows-32/
# (or $GEOTEST_WINDOWS32_BUILD_DIR), with their tests, which ctest runs under Wine from there:
#   bash scripts/build-windows.sh && (cd build-windows && ctest)
# Then the two zips, the installer for every Windows and the two Windows Installer packages,
# into build-windows/. Extra arguments go
# to cmake. A private Wine prefix is made once inside each build folder whose programs this
# machine can run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
source "$root/scripts/windows-lib.sh"
source "$root/scripts/stages.sh"
source "$root/scripts/build-lib.sh"
stage "Windows: libjpeg-turbo" "$root/scripts/build-libjpeg-windows.sh"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

# build DIR PRESET [cmake arguments...]  (presets in CMakePresets.json)
build() {
  local dir=$1 preset=$2
  shift 2
  mkdir -p "$dir"
  (cd "$root" && cmake --preset "$preset" -B "$dir" -DGEOTEST_WERROR="$werror" \
    ${launcher_args[@]+"${launcher_args[@]}"} "$@" >/dev/null)
  cmake --build "$dir" -j"$(nproc)"
  (cd "$dir" && cpack >/dev/null)
}

stage "Windows: the 64-bit Wine prefix" make_prefix "$build64/wine-prefix" win64
stage "Windows, 64-bit: build" build "$build64" windows-64 "$@"
if can_run_32bit; then
  stage "Windows: the 32-bit Wine prefix" make_prefix "$build32/wine-prefix" win32
  stage "Windows, 32-bit: build" build "$build32" windows-32 "$@"
else
  # Only the programs: their tests could not run here.
  stage "Windows, 32-bit: build" build "$build32" windows-32 -DGEOTEST_BUILD_TESTS=OFF "$@"
fi
# The zips (each build's cpack), the installer for every Windows and the two MSIs.
packages() {
  local version
  cp "$build32"/geotest-*-win32.zip "$build64/"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build64/CMakeCache.txt")
  "$root/desktop/windows/make-installer.sh" "$build64" "$build64/geotest-$version-win64.zip" \
    "$build64/geotest-$version-win32.zip" "$version" >/dev/null
  "$root/desktop/windows/make-msi.sh" "$build64" "$build64/geotest-$version-win64.zip" x64 \
    "$version" "$build64/geotest-sample-action.dll" >/dev/null
  "$root/desktop/windows/make-msi.sh" "$build64" "$build64/geotest-$version-win32.zip" x86 \
    "$version" "$build32/geotest-sample-action.dll" >/dev/null
}
stage "Windows: installer and packages" packages
ls "$build64"/geotest-*-win{64,32}.zip "$build64"/geotest-*-setup.exe "$build64"/geotest-*-x{64,86}.msi
