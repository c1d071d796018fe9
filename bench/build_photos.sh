#!/usr/bin/env bash
# geotest-cli build of a test whose fifteen pictures are 12-megapixel phone photos (4000×3000
# JPEG, two of them turned by EXIF orientation 6 and one by 8) against ImageMagick making the
# same fifteen 320×240 pictures from a DCT-scaled decode (convert -define jpeg:size=640x480
# -auto-orient -resize 320x240, one photo at a time), side by side in one run: the median of RUNS
# runs each, the ratio, and the peak memory. Then the Windows geotest-cli.exe under Wine, against
# the Linux build's own time.
# Usage: bench/build_photos.sh [RUNS]   (default 5; builds build/ and build-windows/ first;
# GEOTEST_SKIP_WINDOWS=1 measures Linux only; GEOTEST_CLI=path measures another geotest-cli)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GEOTEST_BUILD_DIR:-$root/build}"
runs="${1:-5}"
"$root/scripts/build.sh" >/dev/null
source "$root/scripts/windows-lib.sh"  # $build64, $wine64
if [ -z "${GEOTEST_SKIP_WINDOWS:-}" ]; then "$root/scripts/build-windows.sh" >/dev/null; fi

work="$(mktemp -d)"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

# Three photo-like 4000×3000 scenes (soft gradients with grain), five copies each, some turned.
echo "Making fifteen 12-megapixel photos…"
for scene in 1 2 3; do
  convert -size 4000x3000 "gradient:#3a6ea5-#e8c170" -seed "$scene" -attenuate 0.4 \
    +noise Gaussian -swirl $((scene * 40)) -quality 92 "scene$scene.jpg"
done
source="test.txt"
echo "# 15 photos" >"$source"
for n in $(seq 15); do
  scene=$(((n - 1) % 3 + 1))
  case $n in
    4|11) convert "scene$scene.jpg" -orient right-top "photo$n.jpg" ;;  # EXIF orientation 6
    7) convert "scene$scene.jpg" -orient left-bottom "photo$n.jpg" ;;   # EXIF orientation 8
    *) cp "scene$scene.jpg" "photo$n.jpg" ;;
  esac
  printf 'Вопрос %d\nРисунок: photo%d.jpg\nОтвет: А\nВопрос номер %d.\n\n' "$n" "$n" "$n" >>"$source"
done

# seconds and peak resident kilobytes of a command, as "SECONDS KB"
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
took = time.perf_counter() - start
print(f"{took:.3f} {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss}")
PY
}
magick_all() {
  for n in $(seq 15); do
    convert -define jpeg:size=640x480 "photo$n.jpg" -auto-orient -resize 320x240 "out$n.bmp"
  done
}
export -f magick_all
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

cli="${GEOTEST_CLI:-$build/tools/geotest-cli}"
exe="$build64/tools/geotest-cli.exe"
: >linux.txt; : >magick.txt; : >wine.txt
if [ -z "${GEOTEST_SKIP_WINDOWS:-}" ]; then
  export WINEDEBUG=-all WINEPREFIX="$build64/wine-prefix"
  /usr/lib/wine/wineserver -p
  "$wine64" cmd.exe /c exit </dev/null >/dev/null 2>&1
fi
for run in $(seq "$runs"); do
  measure "$cli" build --force "$source" set-linux >>linux.txt
  measure bash -c magick_all >>magick.txt
  if [ -z "${GEOTEST_SKIP_WINDOWS:-}" ]; then
    measure "$wine64" "$exe" build --force "$source" set-wine >>wine.txt
  fi
done

linux=$(cut -d' ' -f1 linux.txt | median)
magick=$(cut -d' ' -f1 magick.txt | median)
printf 'geotest-cli build (Linux):   %6.2f s, peak %4d MB\n' "$linux" "$(($(cut -d' ' -f2 linux.txt | sort -n | tail -1) / 1024))"
printf 'ImageMagick, photo by photo: %6.2f s, peak %4d MB\n' "$magick" "$(($(cut -d' ' -f2 magick.txt | sort -n | tail -1) / 1024))"
printf 'ratio (target at most 1.0):  %6.2f\n' "$(echo "$linux / $magick" | bc -l)"
if [ -s wine.txt ]; then
  wine=$(cut -d' ' -f1 wine.txt | median)
  printf 'geotest-cli.exe under Wine:  %6.2f s, peak %4d MB\n' "$wine" "$(($(cut -d' ' -f2 wine.txt | sort -n | tail -1) / 1024))"
  printf 'Wine against Linux (target at most 1.5): %.2f\n' "$(echo "$wine / $linux" | bc -l)"
fi
