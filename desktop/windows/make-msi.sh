#!/usr/bin/env bash
# Makes the Windows Installer package of one architecture (desktop/windows/geotest.wxs) from that
# architecture's zip, so it ships exactly its programs and sample, with the sample action DLL of
# the same build: OUT_DIR/geotest-VERSION-ARCH.msi. Prints its path.
# Usage: make-msi.sh OUT_DIR ZIP x64|x86 VERSION SAMPLE_ACTION_DLL
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out=$(cd "$1" && pwd) zip=$(realpath "$2") arch=$3 version=$4 action=$(realpath "$5")
case $arch in
  x64) tools=x86_64-w64-mingw32 win64=yes platform=x64 ;;
  x86) tools=i686-w64-mingw32 win64=no platform=Intel ;;
  *) echo "make-msi.sh: the architecture is x64 or x86, not $arch" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl takes sources relative to where it runs (an absolute path fails): all of it in one folder.
cd "$work"
unzip -q "$zip" -d zip
programs=$(cd zip && echo *)
programs="zip/$programs"
"$tools-strip" -o SampleAction.dll "$action"
cp "$here/geotest.wxs" "$here/geotest.ico" .

# The sample's files, one component each, beside the programs.
mkdir sample
for folder in Question Pic Answer; do cp -r "$programs/$folder" sample/; done
(cd sample && find . -type f | LC_ALL=C sort) |
  wixl-heat -p ./ --directory-ref SAMPLEDIR --component-group Sample --var var.SampleDir |
  sed "s/Guid=\"\*\"/Guid=\"*\" Win64=\"$win64\"/" >sample.wxs

msi="$out/geotest-$version-$arch.msi"
rm -f "$msi"
wixl -a "$arch" -D "Arch=$arch" -D "Version=$version" -D "Programs=$programs" -D SampleDir=sample \
  -D Icon=geotest.ico -D Action=SampleAction.dll -o "$msi" geotest.wxs sample.wxs

# Russian strings: wixl 0.101 writes only ASCII, so the database gets code page 1251 first and
# the strings after.
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$msi" -i "$work/_ForceCodepage.idt"
product="Тест по географии"
msibuild "$msi" \
  -q "UPDATE Property SET Value = '$product' WHERE Property = 'ProductName'" \
  -q "UPDATE Property SET Value = 'Проект geotest' WHERE Property = 'Manufacturer'" \
  -q "UPDATE Shortcut SET Name = 'geotest|$product' WHERE Shortcut = 'StartMenuShortcut'" \
  -q "UPDATE Shortcut SET Name = 'editor|Редактор теста' WHERE Shortcut = 'EditorShortcut'" \
  -q "UPDATE LaunchCondition SET Description = 'Уже установлена более новая версия программы «$product». Чтобы установить эту, сначала удалите ту в «Приложениях».' WHERE Description = 'DOWNGRADE'"
# A package of the same version replaces the installed one as a newer would (wixl has no
# AllowSameVersionUpgrades): two entries of one program would leave the older one's files.
# Attributes is part of the row's key: the row is made anew, with its maximum inclusive (512)
# beside migrating the features (1).
upgrade_code=$(msiinfo export "$msi" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r')
msibuild "$msi" -q "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'" \
  -q "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('$upgrade_code', '$version', 513, 'WIX_UPGRADE_DETECTED')"
# TESTDIR given to an elevated installation with a window reaches the part that installs only
# when it is listed as secure.
secure=$(msiinfo export "$msi" Property | sed -n 's/^SecureCustomProperties\t//p' | tr -d '\r')
msibuild "$msi" -q "UPDATE Property SET Value = '${secure:+$secure;}TESTDIR' WHERE Property = 'SecureCustomProperties'"
# Summary: the architecture and Russian; a new package code.
package_code=$(python3 -c 'import uuid; print(str(uuid.uuid4()).upper())')
msibuild "$msi" -s geotest geotest "$platform;1049" "{$package_code}"
echo "$msi"
