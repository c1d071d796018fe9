#!/usr/bin/env bash
# Makes the installer for every Windows (desktop/windows/installer.nsi) from the 64-bit and the
# 32-bit builds: OUT_DIR/geotest-VERSION-setup.exe. With TARGET=amd64-unicode in the
# environment, the same script as a 64-bit program instead (for tests on a machine that cannot
# run 32-bit programs), named geotest-VERSION-setup-amd64.exe.
# Usage: make-installer.sh OUT_DIR BUILD_64 BUILD_32 VERSION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out=$(cd "$1" && pwd) x64=$(cd "$2" && pwd) x86=$(cd "$3" && pwd) version=$4
root="$(cd "$here/../.." && pwd)"
name="geotest-$version-setup"
defines=()
if [ -n "${TARGET:-}" ]; then
  name="$name-amd64"
  defines+=("-DTARGET=$TARGET")
fi
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DX64=$x64" "-DX86=$x86" \
  "-DSAMPLE=$root/sample" "-DICON=$here/geotest.ico" "-DOUTFILE=$out/$name.exe" \
  "${defines[@]}" "$here/installer.nsi" >/dev/null
echo "$out/$name.exe"
