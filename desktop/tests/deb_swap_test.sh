#!/usr/bin/env bash
# The Qt 6 package geotest and the Qt 5 package geotest-qt5 take each other's place: installing
# one over the other (with dpkg, into a scratch root) removes the other, leaving only the new
# one's files, and back again; each time the installed programs run on the installed sample.
# Usage: deb_swap_test.sh QT6_BUILD_DIR QT5_BUILD_DIR
set -euo pipefail
qt6=$1 qt5=$2
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
(cd "$qt6" && cpack -G DEB -B "$out/6" >/dev/null 2>&1)
(cd "$qt5" && cpack -G DEB -B "$out/5" >/dev/null 2>&1)
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has none of the libraries, so dependencies are not checked.
install() { dpkg --root="$root" --force-depends --force-script-chrootless -i "$1" >"$out/dpkg.log" 2>&1 || { cat "$out/dpkg.log"; return 1; }; }
installed() { dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}${Package}\n' 2>/dev/null | awk '$1 == "ii" { print $2 }' | tr '\n' ' '; }
# Every file in the root besides dpkg's own, and those the installed package lists.
on_disk() { (cd "$root" && find . -path ./var -prune -o ! -type d -print | sed 's/^\.//' | sort); }
listed() { dpkg-query --admindir="$root/var/lib/dpkg" -L "$1" | while read -r f; do [ -d "$root$f" ] || echo "$f"; done | sort; }
for step in 6:geotest 5:geotest-qt5 6:geotest; do
  qt=${step%%:*} name=${step#*:}
  expect install "$out/$qt"/*.deb
  expect test "$(installed)" = "$name "
  nothing_else() { diff <(on_disk) <(listed "$name"); }
  expect nothing_else
  expect test -x "$root/usr/bin/geotest"
  # The installed programs work on the installed sample: the check passes, and the test starts
  # and keeps running (off screen) until it is stopped.
  installed_check() { "$root/usr/bin/geotest-cli" check "$root/usr/share/geotest/sample" >/dev/null 2>&1; }
  expect installed_check
  keeps_running() {
    local status=0
    (cd "$root/usr/share/geotest/sample" && QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/geotest" >/dev/null 2>&1) || status=$?
    [ "$status" -eq 124 ]
  }
  expect keeps_running
done
expect test ! -e "$root/usr/share/doc/geotest-qt5"
finish
