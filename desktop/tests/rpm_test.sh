#!/usr/bin/env bash
# Builds the RPM from the build folder and checks it against the .deb made from the same install
# rules: the same files, requirements found from the programs' libraries, no system folder owned,
# a changelog, rpmlint's errors none but the missing signature; then installs it into a scratch
# root and runs the installed geotest-cli on the installed sample.
# Usage: rpm_test.sh BUILD_DIR QT_MAJOR  (6: the package geotest; 5: geotest-qt5, in its place)
set -euo pipefail
build=$1 qt=$2
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
if ! command -v rpmbuild >/dev/null || ! command -v rpmlint >/dev/null; then
  echo "FAIL: rpm and rpmlint are missing (scripts/install-deps.sh installs them)"
  exit 1
fi
name=geotest other=geotest-qt5
[ "$qt" = 5 ] && name=geotest-qt5 other=geotest
(cd "$build" && cpack -G RPM -B "$out/rpm" >/dev/null && cpack -G DEB -B "$out/deb" >/dev/null)
rpm=$(ls "$out"/rpm/${name}-*.x86_64.rpm)
deb=$(ls "$out"/deb/${name}_*.deb)
query() { rpm -qp "$@" "$rpm" 2>/dev/null; }

# The same files as the .deb (folders aside: each format lists them its own way).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1=$2=$3=$4=$5=""; sub(/^ +\./, ""); print }' | sort >"$out/deb.files"
query --fileclass | awk -F'\t' '$2 != "directory" { print $1 }' | sort >"$out/rpm.files"
same_files() { diff "$out/deb.files" "$out/rpm.files"; }
expect same_files
expect test "$(wc -l <"$out/rpm.files")" -ge 50
# Folders of the system's (shared with other packages) are not the package's.
for system in /usr/bin /usr/libexec /usr/share/applications /usr/share/icons /usr/share/icons/hicolor \
              /usr/share/icons/hicolor/32x32/apps /usr/share/man /usr/share/man/man1 /usr/share/doc /usr/lib/.build-id; do
  expect test -z "$(query -l | grep -xF "$system")"
done
for own in /usr/libexec/geotest /usr/share/geotest/sample "/usr/share/doc/$name"; do
  expect grep -qxF "$own" <(query -l)
done
requires=$(query --requires)
for soname in "libQt${qt}Widgets.so.${qt}()(64bit)" "libQt${qt}Gui.so.${qt}()(64bit)" "libxcb.so.1()(64bit)" "libc.so.6(GLIBC_2.34)(64bit)"; do
  expect grep -qxF "$soname" <<<"$requires"
done
# The same libraries as the .deb: each one the RPM requires comes, on this Debian, from a
# package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
from_a_dependency() {
  local soname=$1 owner
  owner=$(dpkg -S "/usr/lib/x86_64-linux-gnu/$soname" "/lib/x86_64-linux-gnu/$soname" 2>/dev/null |
          head -1 | cut -d: -f1)
  [ -n "$owner" ] && grep -qx "$owner" <<<"$depends"
}
for soname in $(sed -n 's/^\(lib[^(]*\.so\.[0-9]*\)()(64bit)$/\1/p' <<<"$requires"); do
  expect from_a_dependency "$soname"
done
expect grep -qx "$other" <(query --conflicts)
[ "$qt" = 5 ] && expect grep -q '^geotest$' <(query --provides)
expect grep -q "^\* .* - $(query --qf '%{VERSION}-%{RELEASE}')\$" <(query --changelog)
expect test "$(query --qf '%{PACKAGER}')" != "(none)"
lint() {
  rpmlint "$rpm" >"$out/lint" 2>&1 || true
  cat "$out/lint" | grep -E '^[^ ]+: E: ' | grep -v ': E: no-signature' && return 1
  grep -q ' 1 errors' "$out/lint"
}
expect lint

# Installed into a scratch root as an administrator would (dependencies are the system's).
rpm --root "$out/root" --dbpath /var/lib/rpm -ivh --nodeps "$rpm" >/dev/null 2>&1
expect test -x "$out/root/usr/bin/geotest"
expect test -x "$out/root/usr/libexec/geotest/geotest-start"
installed_check() { "$out/root/usr/bin/geotest-cli" check "$out/root/usr/share/geotest/sample" >"$out/check" 2>&1; }
expect installed_check
expect test "$(rpm --root "$out/root" --dbpath /var/lib/rpm -q --qf '%{NAME}' "$name")" = "$name"
finish
