#!/usr/bin/env bash
# libjpeg-turbo for the Windows builds (Debian has no MinGW package of it): Debian's own source
# (the version bookworm ships), checked against Debian's checksum, cross-built as a static
# library with its SIMD code for 64-bit and 32-bit Windows, once per version on this machine
# (in ~/.cache/geotest, or $GEOTEST_CACHE_DIR), linked into build-deps/, where the toolchain
# files (cmake/mingw-w64.cmake) find it. Another clone on the machine builds nothing again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version=2.1.5
sha256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
cache="${GEOTEST_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/geotest}"
deps="$cache/libjpeg-turbo-$version"
tarball="$deps/libjpeg-turbo_$version.orig.tar.gz"

mkdir -p "$deps" "$root/build-deps"
if [ ! -f "$tarball" ]; then
  curl -sSfL -o "$tarball.part" \
    "http://deb.debian.org/debian/pool/main/libj/libjpeg-turbo/libjpeg-turbo_$version.orig.tar.gz"
  echo "$sha256  $tarball.part" | sha256sum -c --quiet
  mv "$tarball.part" "$tarball"
fi

for triple in x86_64-w64-mingw32 i686-w64-mingw32; do
  prefix="$deps/$triple"
  link="$root/build-deps/libjpeg-turbo-$triple"
  [ -L "$link" ] || rm -rf "$link"  # one an earlier version of this script built here
  ln -sfn "$prefix" "$link"
  [ -f "$prefix/lib/libjpeg.a" ] && continue
  work="$deps/build-$triple"
  rm -rf "$work" && mkdir -p "$work"
  tar -xzf "$tarball" -C "$work" --strip-components=1
  processor=${triple%%-*}
  cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$processor" \
    -DCMAKE_C_COMPILER="$triple-gcc-posix" -DCMAKE_RC_COMPILER="$triple-windres" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON >/dev/null
  cmake --build "$work/build" -j"$(nproc)" >/dev/null
  # Installed beside, then put in place whole: a build cut off leaves no half library to take.
  rm -rf "$prefix.part"
  cmake --install "$work/build" --prefix "$prefix.part" >/dev/null
  rm -rf "$prefix" && mv "$prefix.part" "$prefix"
  rm -rf "$work"
  echo "libjpeg-turbo $version for $triple: $prefix"
done
