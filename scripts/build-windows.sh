#!/usr/bin/env bash
# Builds the Windows programs (x86-64, MinGW-w64, linked statically) into build-windows/ (or
# $GEOTEST_WINDOWS_BUILD_DIR), with their tests, which ctest runs under Wine from there:
#   bash scripts/build-windows.sh && (cd build-windows && ctest)
# Extra arguments go to cmake. A private Wine prefix is made once inside the build folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_WINDOWS_BUILD_DIR:-$root/build-windows}"
"$root/scripts/install-deps.sh"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
mkdir -p "$build"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX (once)"
  # No .NET or HTML engine: nothing here needs them, and their installers would ask.
  WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  # Wine 8.0 crashes in its glyph substitution when an edit box shows "д" in Liberation Sans
  # (its stand-in for Arial and the dialog faces): the prefix draws them with DejaVu instead.
  for face in Arial "MS Sans Serif" "Microsoft Sans Serif" Tahoma "MS Shell Dlg" "MS Shell Dlg 2" \
              "Liberation Sans" "Times New Roman:DejaVu Serif" "Liberation Serif:DejaVu Serif"; do
    target="DejaVu Sans"
    [[ $face == *:* ]] && target=${face#*:} face=${face%%:*}
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "$target" /f \
      >/dev/null 2>&1
  done
  /usr/lib/wine/wineserver -w
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DGEOTEST_WERROR="$werror" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
# The zip and the installer (build-windows/geotest-<version>-win64.zip and .exe).
(cd "$build" && cpack -G "ZIP;NSIS" >/dev/null) && ls "$build"/geotest-*-win64.{zip,exe}
