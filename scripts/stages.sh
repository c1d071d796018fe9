# Stage times of a long run (sourced by .ci/run and scripts/test.sh): each stage's wall time and
# the processor time its processes took (user and system, of those it waited for: a stage whose
# processor time is well under twice its wall time on two cores mostly waits), and at the end of
# the outermost run a table of them with the ten slowest tests. The outermost
# script owns the record; the scripts it calls add to it.
#
#   stage NAME COMMAND...   runs COMMAND as the stage NAME (its status is the stage's)
#   stage_junit DIR         a file for ctest --output-junit, so DIR's tests count among the ten
#                           slowest

if [ -z "${GEOTEST_STAGES:-}" ]; then
  GEOTEST_STAGES="$(mktemp -d)"
  export GEOTEST_STAGES
  _geotest_stages_owner=$$
  _geotest_stages_start=$SECONDS
  trap '_geotest_print_stages' EXIT
fi

# The command runs in a subshell with errexit on, so a function's first failing command ends it
# (bash ignores errexit in a function called as "f || ..."; never call stage so).
# The processor time of this shell's finished children, in hundredths of a second.
# (times runs in this shell: in a pipe or $(...) it would count a subshell's children.)
_geotest_children_cpu() {
  local self children
  times >"$GEOTEST_STAGES/cpu"
  { read -r self; read -r children; } <"$GEOTEST_STAGES/cpu"
  # "1m2.345s 0m3.000s": minutes and seconds, user then system.
  awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t * 100 }' <<<"$children"
}

stage() {
  local name=$1 start=$SECONDS status=0 errexit= cpu
  shift
  _geotest_children_cpu >"$GEOTEST_STAGES/cpu-start"
  cpu=$(<"$GEOTEST_STAGES/cpu-start")
  [[ $- == *e* ]] && errexit=1
  echo "== $name"
  set +e
  (set -e; "$@")
  status=$?
  [ -n "$errexit" ] && set -e
  _geotest_children_cpu >"$GEOTEST_STAGES/cpu-end"
  cpu=$((($(<"$GEOTEST_STAGES/cpu-end") - cpu) / 100))
  printf '%s\t%s\t%s\t%s\n' "$name" "$((SECONDS - start))" "$status" "$cpu" >>"$GEOTEST_STAGES/times"
  return "$status"
}

# stage_and_go_on NAME COMMAND...: a stage whose failure does not end the run; the status of the
# first failing one is kept in GEOTEST_STAGE_FAILED.
GEOTEST_STAGE_FAILED=0
stage_and_go_on() {
  local status=0
  set +e
  stage "$@"
  status=$?
  set -e
  [ "$GEOTEST_STAGE_FAILED" -ne 0 ] || GEOTEST_STAGE_FAILED=$status
}

# The JUnit file ctest writes for a test run in DIR (give it to ctest as --output-junit).
stage_junit() {
  local file
  file="$GEOTEST_STAGES/junit-$(date +%s%N).xml"
  echo "$1" >"$file.dir"
  echo "$file"
}

_geotest_print_stages() {
  local status=$?
  [ "${_geotest_stages_owner:-}" = "$$" ] || return "$status"
  echo
  echo "== Stage times (seconds: wall, processor)"
  if [ -f "$GEOTEST_STAGES/times" ]; then
    awk -F'\t' '{ printf "%6d %6d  %s%s\n", $2, $4, $1, ($3 == 0 ? "" : "  (failed: " $3 ")") }' \
      "$GEOTEST_STAGES/times"
  fi
  printf '%6d  in all\n' "$((SECONDS - _geotest_stages_start))"
  if compgen -G "$GEOTEST_STAGES/junit-*.xml" >/dev/null; then
    echo "== The ten slowest tests (seconds)"
    python3 - "$GEOTEST_STAGES"/junit-*.xml <<'EOF' || true
import glob, os, sys, xml.etree.ElementTree as ET
rows = []
for path in sys.argv[1:]:
    build = open(path + ".dir").read().strip()
    where = build.rstrip("/").split("/")[-1]
    # ctest's own record, and GoogleTest's of programs run whole (cmake/GeotestTargets.cmake).
    programs = sorted(glob.glob(os.path.join(build, "gtest-results", "*.xml")))
    # A program run whole is listed by its cases, not as one ctest test beside them.
    whole = {os.path.basename(x)[:-4] for x in programs}
    for xml in [path] + programs:
        try:
            root = ET.parse(xml).getroot()
        except (ET.ParseError, OSError):
            continue
        for case in root.iter("testcase"):
            name = case.get("name", "").split("  # GetParam()")[0]
            if xml == path and name in whole:
                continue
            if xml != path:
                name = case.get("classname", "") + "." + name
            rows.append((float(case.get("time", 0)), where, name))
for seconds, where, name in sorted(rows, reverse=True)[:10]:
    print(f"{seconds:8.1f}  {where}: {name}")
EOF
  fi
  rm -rf "$GEOTEST_STAGES"
  return "$status"
}
