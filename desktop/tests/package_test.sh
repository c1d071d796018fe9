#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds and needs.
# Usage: package_test.sh BUILD_DIR QT_MAJOR  (6: the package geotest; 5: geotest-qt5, in its place)
set -euo pipefail
build=$1 qt=$2
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
if [ "$qt" = 5 ]; then
  name=geotest-qt5 other=geotest qtlibs="libqt5widgets5 libqt5gui5 libqt5x11extras5" translations=qttranslations5-l10n
else
  name=geotest other=geotest-qt5 qtlibs="libqt6widgets6 libqt6gui6" translations=qt6-translations-l10n
fi
deb=$(ls "$out"/${name}_*.deb)

files=$(dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for f in ./usr/bin/geotest ./usr/bin/geotest-cli ./usr/bin/geotest-editor ./usr/share/applications/geotest.desktop \
         ./usr/share/applications/geotest-editor.desktop ./usr/libexec/geotest/geotest-start \
         ./usr/share/man/man1/geotest.1.gz ./usr/share/man/man1/geotest-cli.1.gz ./usr/share/man/man1/geotest-editor.1.gz \
         ./usr/share/doc/$name/copyright ./usr/share/doc/$name/changelog.gz \
         ./usr/share/icons/hicolor/32x32/apps/geotest.png "./usr/share/geotest/sample/Pic/Pic 15.bmp" \
         "./usr/share/geotest/sample/Answer/Answer 1.txt" "./usr/share/geotest/sample/Question/Question 9.txt"; do
  expect grep -qxF "$f" <<<"$files"
done
expect test "$(grep -c '^\./usr/share/geotest/sample/.*/.' <<<"$files")" -eq 45
depends=$(dpkg-deb -f "$deb" Depends)
for d in $qtlibs libxcb1 fonts-urw-base35 $translations; do
  expect grep -q "$d" <<<"$depends"
done
# One takes the other's place: installing either removes the other.
for field in Conflicts Replaces; do
  expect test "$(dpkg-deb -f "$deb" $field)" = "$other"
done
[ "$qt" = 5 ] && expect test "$(dpkg-deb -f "$deb" Provides)" = geotest
dpkg-deb -x "$deb" "$out/root"
expect test "$(dpkg-deb -f "$deb" Description | head -1)" = 'School geography test "Mirovoe khozyaystvo" (Russian)'
entry="$out/root/usr/share/applications/geotest.desktop"
expect grep -qx 'Name=Тест по географии' "$entry"
expect grep -qx 'Exec=/usr/libexec/geotest/geotest-start' "$entry"
expect grep -q '^Keywords=.*география' "$entry"
expect desktop-file-validate "$entry"
editor_entry="$out/root/usr/share/applications/geotest-editor.desktop"
expect grep -qx 'Name=Редактор теста' "$editor_entry"
expect grep -qx 'Exec=geotest-editor' "$editor_entry"
expect desktop-file-validate "$editor_entry"

# The menu's launcher starts the program in ~/geotest when it holds a data set (its three
# folders, in any letter case), else in the sample.
mkdir -p "$out/bin" "$out/home"
printf '#!/bin/sh\npwd\n' >"$out/bin/geotest"
chmod +x "$out/bin/geotest"
launch() { HOME="$out/home" PATH="$out/bin:$PATH" "$out/root/usr/libexec/geotest/geotest-start"; }
sample_dir=$(cd "$out/root/usr/share/geotest/sample" && pwd)
# ~/geotest's folders, and where the launcher should start the program.
while IFS='|' read -r folders where; do
  rm -rf "$out/home/geotest"
  [ "$folders" = none ] || { mkdir -p "$out/home/geotest"; for f in $folders; do mkdir -p "$out/home/geotest/$f"; done; }
  want=$sample_dir
  [ "$where" = home ] && want="$out/home/geotest"
  expect test "$(launch)" = "$want"
done <<'ROWS'
none|sample
Photos|sample
Question Pic|sample
Question Pic Answer|home
QUESTION pic answer|home
ROWS

# Debian's own checks: no error and no warning.
if command -v lintian >/dev/null; then
  lintian_clean() { lintian --fail-on error,warning "$1" 2>&1 | grep -v 'running with root privileges'; return "${PIPESTATUS[0]}"; }
  expect lintian_clean "$deb"
else
  fail "lintian is missing (scripts/install-deps.sh installs it)"
fi
expect test "$(file -b "$out/root/usr/share/icons/hicolor/32x32/apps/geotest.png" | cut -d, -f2)" = " 32 x 32"
# Installable with apt: the dependencies resolve (a dry run, nothing is installed).
policy=$(apt-cache policy ${qtlibs%% *} 2>/dev/null || true)
if grep -q "Candidate: [0-9]" <<<"$policy"; then
  apt_dry_run() { apt-get install -s -qq "$1" >/dev/null; }
  expect apt_dry_run "$deb"
else
  echo "SKIP: apt has no package lists here, so the dry-run install is left out"
fi
finish
