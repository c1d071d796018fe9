#!/usr/bin/env bash
# Builds desktop/rpm/geotest.rpmbuild with rpmbuild from the source tree (dependencies not checked: this
# is Debian) and compares the package with the one CPack makes in the build folder: the same
# name, version, files and Qt libraries required.
# Usage: rpmbuild_test.sh SOURCE_DIR BUILD_DIR QT_MAJOR
set -euo pipefail
src=$1 build=$2 qt=$3
source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect grep -qx "Version: *$version" "$src/desktop/rpm/geotest.rpmbuild"
mkdir -p "$out/SOURCES" "$out/tree"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$out/tree" -xf -
mv "$out/tree" "$out/geotest-$version"
tar -C "$out" -czf "$out/SOURCES/geotest-$version.tar.gz" "geotest-$version"
with=()
[ "$qt" = 5 ] && with=(--with qt5)
# ccache where the machine has it, as for the other builds: a later run compiles nothing again.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$out" CCACHE_NOHASHDIR=1
fi
# The recipe's build requirements: one for each library the build finds (xcb and stb in
# forms/ and platform/, libjpeg, Qt), each met on this machine by the Debian package of the same
# files. rpmbuild itself is run with --nodeps below, since Debian's rpm database is empty.
requires=$(rpmspec -q --buildrequires "${with[@]}" "$src/desktop/rpm/geotest.rpmbuild")
for needed in "pkgconfig(xcb)" "pkgconfig(libjpeg)" "/usr/include/stb/stb_image.h" \
              "cmake(Qt${qt}Widgets)" "gcc-c++"; do
  expect grep -qxF "$needed" <<<"$requires"
done
met() {
  case $1 in
    "cmake >= "*) dpkg --compare-versions "$(cmake --version | sed -n 's/^cmake version //p')" ge "${1#cmake >= }" ;;
    gcc-c++) command -v g++ >/dev/null ;;
    "cmake("*) find /usr/lib -name "$(sed 's/^cmake(\(.*\))$/\1/' <<<"$1")Config.cmake" | grep -q . ;;
    "pkgconfig("*) pkg-config --exists "$(sed 's/^pkgconfig(\(.*\))$/\1/' <<<"$1")" ;;
    /*) [ -e "$1" ] ;;
    *) false ;;
  esac
}
while IFS= read -r requirement; do
  expect met "$requirement"
done <<<"$requires"
if ! rpmbuild -bb --nodeps "${with[@]}" --define "_topdir $out" --define "_smp_mflags -j$(nproc)" \
     "$src/desktop/rpm/geotest.rpmbuild" >"$out/rpmbuild.log" 2>&1; then
  tail -30 "$out/rpmbuild.log"
  echo "FAIL: rpmbuild"
  exit 1
fi
built=$(ls "$out"/RPMS/x86_64/*.rpm)
(cd "$build" && cpack -G RPM -B "$out/cpack" >/dev/null 2>&1)
cpacked=$(ls "$out"/cpack/*.x86_64.rpm)
# The distribution's own build-id links aside: they follow its policy, not the project's.
files() { rpm -qp --fileclass "$1" 2>/dev/null | awk -F'\t' '$2 != "directory" && $1 !~ /^\/usr\/lib\/\.build-id\// { print $1 }' | sort; }
same_files() { diff <(files "$cpacked") <(files "$built"); }
expect same_files
same_name() { [ "$(rpm -qp --qf '%{NAME}-%{VERSION}' "$built")" = "$(rpm -qp --qf '%{NAME}-%{VERSION}' "$cpacked")" ]; }
expect same_name
qt_requires() { rpm -qp --requires "$1" 2>/dev/null | grep '^libQt' | sort; }
same_qt() { diff <(qt_requires "$cpacked") <(qt_requires "$built") && [ -n "$(qt_requires "$built")" ]; }
expect same_qt
# The summary and description are the recipe's in both (cmake/LinuxPackage.cmake reads them).
texts() { rpm -qp --qf '%{SUMMARY}\n%{DESCRIPTION}\n%{LICENSE}\n%{GROUP}\n%{URL}\n' "$1" 2>/dev/null; }
same_texts() { diff <(texts "$cpacked") <(texts "$built") && grep -q "Mirovoe khozyaystvo" <(texts "$built"); }
expect same_texts
finish
