# What bench/startup.sh and bench/startup-windows.sh share: the lean font set and the side-by-side
# measurement of start-up. Sourced; needs start_xvfb (screens/tests/xtest_lib.sh) done first.

lean_font_folders=(
  /usr/share/fonts/truetype/dejavu
  /usr/share/fonts/truetype/liberation2
  /usr/share/fonts/truetype/sjfonts
  /usr/share/fonts/opentype/urw-base35
)

# Writes $1/fonts.conf naming only those folders (the faces the program uses and the fallbacks
# with Cyrillic), the desktop's rules kept, its cache in $1/font-cache.
write_lean_font_set() {
  {
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    for folder in "${lean_font_folders[@]}"; do echo "  <dir>$folder</dir>"; done
    echo "  <cachedir>$1/font-cache</cachedir>"
    echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
    echo '</fontconfig>'
  } >"$1/fonts.conf"
}

# A desktop with a few thousand faces, as a KDE or GNOME install brings: Noto's sets when the
# machine has far fewer (needs root or sudo; says so and goes on without them otherwise).
ensure_many_fonts() {
  [ "$(fc-list | wc -l)" -ge 1500 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  echo "Installing fonts-noto-core and fonts-noto-extra for the large font set" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    fonts-noto-core fonts-noto-extra >/dev/null 2>&1 ||
    echo "(could not install them: the machine's own set is measured as it is)" >&2
}

# copy_sample FOLDER: a copy of the sample set in FOLDER (made if need be), for the editor, which
# takes the lock of the folder it opens and must not take the source tree's.
copy_sample() {
  mkdir -p "$1"
  cp -r "$root/sample/Question" "$root/sample/Pic" "$root/sample/Answer" "$1"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# compare_startup SET_NAME RUNS: starts each of programs[] (run through $launcher, if set) RUNS
# times, alternating, in the sample data set, with the font set FONTCONFIG_FILE chooses; waits
# for a window titled «Тест по географии» (bench_startup_probe) and prints the medians of
# start-up and peak memory, and the first program's ratios to the second and the third.
compare_startup() {
  local set_name=$1 runs=$2 i p t m
  local -a times=() rss=() mt=() mm=()
  fc-cache >/dev/null 2>&1 || true  # a cold font cache is not start-up's cost
  cd "$root/sample"
  for p in "${!programs[@]}"; do  # one run each to warm the file cache
    "$probe" "Тест по географии" $launcher "${programs[p]}" >/dev/null 2>&1 || true
  done
  for i in $(seq "$runs"); do
    for p in "${!programs[@]}"; do
      read -r t m < <("$probe" "Тест по географии" $launcher "${programs[p]}" 2>/dev/null)
      times[p]+="$t " rss[p]+="$m "
    done
  done
  for p in "${!programs[@]}"; do
    # shellcheck disable=SC2086
    mt[p]=$(median ${times[p]}) mm[p]=$(median ${rss[p]})
  done
  echo
  echo "$set_name ($(fc-list | wc -l) faces), medians of $runs runs each, alternating:"
  for p in "${!programs[@]}"; do
    printf '  %-26s %7.1f ms  %6.1f MB\n' "${names[p]}" "${mt[p]}" "$(echo "${mm[p]} / 1024" | bc -l)"
  done
  printf '  ratio to %s: %.2f (target <= 1.10); to %s: %.2f\n' \
    "${names[1]}" "$(echo "${mt[0]} / ${mt[1]}" | bc -l)" "${names[2]}" "$(echo "${mt[0]} / ${mt[2]}" | bc -l)"
  printf '  peak memory above %s: %.1f MB (target <= 4)\n' \
    "${names[1]}" "$(echo "(${mm[0]} - ${mm[1]}) / 1024" | bc -l)"
}

# compare_editor_startup SET_NAME RUNS TITLE EDITOR [ARGS...]: the editor (run through $launcher,
# if set) until its window titled TITLE is mapped, with question 1 shown and the set checked,
# against programs[0] until its start screen is, RUNS times each, alternating; prints the
# medians and the ratio.
compare_editor_startup() {
  local set_name=$1 runs=$2 title=$3 t e g
  shift 3
  local -a editor_times=() pupil_times=()
  cd "$root/sample"
  "$probe" "$title" $launcher "$@" >/dev/null 2>&1 || true  # to warm the file cache
  for _ in $(seq "$runs"); do
    read -r t _ < <("$probe" "$title" $launcher "$@" 2>/dev/null)
    [ -n "$t" ] || { echo "no window «$title» of $*" >&2; return 1; }
    editor_times+=("$t")
    read -r t _ < <("$probe" "Тест по географии" $launcher "${programs[0]}" 2>/dev/null)
    [ -n "$t" ] || { echo "no start screen of ${programs[0]}" >&2; return 1; }
    pupil_times+=("$t")
  done
  e=$(median "${editor_times[@]}") g=$(median "${pupil_times[@]}")
  echo
  echo "the teacher's editor $set_name, medians of $runs runs each, alternating:"
  printf '  %-44s %7.1f ms\n' "the editor to its window with question 1" "$e" \
    "${names[0]} to its start screen" "$g"
  printf '  ratio: %.2f (target <= 1.2)\n' "$(echo "$e / $g" | bc -l)"
}
