#!/usr/bin/env bash
# The README's test command on a fresh Debian 12, timed: a minimal Debian 12 made by debootstrap
# in a folder, a clone of this repository's HEAD put in it, and `bash scripts/test.sh` run there
# as root in a chroot, with no standard input, its stage times printed at the end as always.
# Nothing of this machine's is used but its kernel: packages, ccache and the MinGW libjpeg-turbo
# all start empty, as on a new machine.
#
# Usage: sudo bash bench/fresh-debian.sh [FOLDER]   (default /var/tmp/geotest-fresh-debian)
#
# Needs root, debootstrap (installed if missing) and Debian's package mirror; takes about 40
# minutes on two cores. FOLDER is made anew each run: one this script made before is removed
# first, any other existing FOLDER is refused. Run nothing else on the X displays meanwhile: the
# chroot's /tmp is its own, so its Xvfb and the host's cannot see each other's display locks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-/var/tmp/geotest-fresh-debian}"
marker="$dir/.geotest-fresh-debian"
mirror="http://deb.debian.org/debian"

[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: run as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null

unmount_all() {
  for m in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$dir/root/$m" 2>/dev/null; then umount "$dir/root/$m"; fi
  done
}

if [ -e "$dir" ]; then
  [ -e "$marker" ] || { echo "fresh-debian.sh: $dir exists and is not this script's; refused" >&2; exit 2; }
  unmount_all
  rm -rf --one-file-system "$dir"
fi
mkdir -p "$dir"
touch "$marker"
trap unmount_all EXIT

start=$SECONDS
debootstrap --variant=minbase bookworm "$dir/root" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
  { tail -20 "$dir/debootstrap.log" >&2; exit 1; }
echo "debootstrap: $((SECONDS - start)) s"
# A Debian 12 as installed: its updates and security suites too.
cat >"$dir/root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$dir/root/etc/resolv.conf"
mount --bind /proc "$dir/root/proc"
mount --bind /sys "$dir/root/sys"
mount --bind /dev "$dir/root/dev"
mount --bind /dev/pts "$dir/root/dev/pts"
mount -t tmpfs tmpfs "$dir/root/dev/shm"
git clone -q "$root" "$dir/root/root/geotest"

start=$SECONDS
status=0
chroot "$dir/root" /usr/bin/env -i HOME=/root TERM="${TERM:-xterm}" LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /root/geotest && bash scripts/test.sh' </dev/null || status=$?
echo "fresh Debian 12: bash scripts/test.sh ended with status $status after $((SECONDS - start)) s"
exit "$status"
