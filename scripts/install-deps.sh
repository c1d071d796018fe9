#!/usr/bin/env bash
# Installs what building, running and testing geotest needs on Debian 12, only what is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config dpkg-dev file ccache
  qt6-base-dev libgl-dev libxcb1-dev
  qtbase5-dev libqt5x11extras5-dev qttranslations5-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool x11-utils x11-xkb-utils xclip imagemagick
  strace valgrind bc
  fonts-liberation2 fonts-urw-base35 fonts-sjfonts fonts-dejavu-core
  qt6-translations-l10n libc-l10n locales
  openbox xfwm4 marco mate-settings-daemon-common metacity icewm fluxbox wmctrl
  dbus-x11 at-spi2-core python3-pyatspi
  lintian rpm rpmlint desktop-file-utils libstb-dev libjpeg62-turbo-dev nasm curl
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wine32:i386 googletest nsis zip
  wixl msitools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Wine's 32-bit half, for the 32-bit Windows programs' tests, is an i386 package.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
