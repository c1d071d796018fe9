# Helpers of the Windows scripts: the builds' folders, Wine's loaders, whether this machine runs
# 32-bit programs, and the private Wine prefixes of the builds.
wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
# The 64-bit and 32-bit builds (from the project root, or where the caller's variables say).
_geotest_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build64="${GEOTEST_WINDOWS_BUILD_DIR:-$_geotest_root/build-windows}"
build32="${GEOTEST_WINDOWS32_BUILD_DIR:-$_geotest_root/build-windows-32}"
# A Linux path as Windows programs under Wine name it (Wine's Z: is /).
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# Wine's 32-bit half needs a kernel that runs 32-bit Linux programs; some virtual machines'
# kernels do not ("Exec format error"), whatever is installed.
can_run_32bit() { [ -x "$wine32" ] && "$wine32" --version >/dev/null 2>&1; }

# new_prefix DIR win64|win32: a new Wine prefix, as a user's first start of Wine makes it. Where
# GEOTEST_PRISTINE_PREFIXES names a folder (scripts/test-windows.sh gives one a run), the first
# is made there and the later ones are copies of it: a prefix names no path of its own, so a
# copy is the same new prefix, made in a second instead of twenty.
new_prefix() {
  local prefix=$1 arch=$2 pristine=${GEOTEST_PRISTINE_PREFIXES:-}
  if [ -n "$pristine" ]; then
    mkdir -p "$pristine" "$(dirname "$prefix")"
    (
      flock 9
      [ -f "$pristine/$arch/system.reg" ] || _make_new_prefix "$pristine/$arch" "$arch"
    ) 9>"$pristine/.lock" || return 1
    cp -a "$pristine/$arch" "$prefix"
    return
  fi
  _make_new_prefix "$prefix" "$arch"
}

# Gives this run a new folder of pristine prefixes (in the 64-bit build's folder, made anew each
# run so that a newer Wine's prefix is never stood in for by an older one's copy).
use_pristine_prefixes() {
  export GEOTEST_PRISTINE_PREFIXES="$build64/pristine-prefixes"
  rm -rf "$GEOTEST_PRISTINE_PREFIXES"
}

_make_new_prefix() {
  local prefix=$1 arch=$2 wine=$wine64
  [ "$arch" = win32 ] && wine=$wine32
  mkdir -p "$(dirname "$prefix")"
  # No .NET or HTML engine: nothing here needs them, and their installers would ask. What Wine
  # says is kept, and shown when it fails.
  local log="$prefix.log"
  if ! WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    "$wine" wineboot -i >"$log" 2>&1; then
    echo "wineboot could not make the prefix $prefix:"; cat "$log"; rm -rf "$prefix"; return 1
  fi
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
}

# make_prefix DIR win64|win32: the tests' Wine prefix, made once, with font substitutes.
make_prefix() {
  local prefix=$1 arch=$2 wine=$wine64
  [ "$arch" = win32 ] && wine=$wine32
  [ -f "$prefix/system.reg" ] && return 0
  echo "Making the Wine prefix $prefix (once)"
  new_prefix "$prefix" "$arch"
  # Wine 8.0 crashes in its glyph substitution when an edit box shows "д" in Liberation Sans
  # (its stand-in for Arial and the dialog faces): the prefix draws them with DejaVu instead.
  local face target
  for face in Arial "MS Sans Serif" "Microsoft Sans Serif" Tahoma "MS Shell Dlg" "MS Shell Dlg 2" \
              "Liberation Sans" "Times New Roman:DejaVu Serif" "Liberation Serif:DejaVu Serif"; do
    target="DejaVu Sans"
    [[ $face == *:* ]] && target=${face#*:} face=${face%%:*}
    if ! WINEPREFIX=$prefix WINEDEBUG=-all "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v "$face" /t REG_SZ /d "$target" /f >"$prefix.log" 2>&1; then
      echo "Wine's reg could not set the font substitute for $face in $prefix:"; cat "$prefix.log"
      return 1
    fi
  done
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
}
