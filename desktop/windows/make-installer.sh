#!/usr/bin/env bash
# Makes the installer for every Windows (desktop/windows/installer.nsi) from the two zips, so it
# ships exactly their programs and sample: OUT_DIR/geotest-VERSION-setup.exe. With
# TARGET=amd64-unicode in the environment, the same script as a 64-bit program instead (for
# tests on a machine that cannot run 32-bit programs), named geotest-VERSION-setup-amd64.exe.
# Usage: make-installer.sh OUT_DIR WIN64_ZIP WIN32_ZIP VERSION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out=$(cd "$1" && pwd) version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$2" -d "$work/x64"
unzip -q "$3" -d "$work/x86"
x64=$(echo "$work"/x64/*) x86=$(echo "$work"/x86/*)
name="geotest-$version-setup"
defines=()
if [ -n "${TARGET:-}" ]; then
  name="$name-amd64"
  defines+=("-DTARGET=$TARGET")
fi
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DX64=$x64" "-DX86=$x86" \
  "-DICON=$here/geotest.ico" "-DOUTFILE=$out/$name.exe" "${defines[@]}" "$here/installer.nsi" >/dev/null
echo "$out/$name.exe"
