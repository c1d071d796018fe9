# Shared by the package tests: a scratch folder $out (removed at exit), expect (runs a check,
# counts it passed or failed by its status, named by its last argument), and finish (reports,
# and fails when any check did).
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
expect() { if "$@"; then echo "PASS: ${*: -1}"; else echo "FAIL: ${*: -1}"; failures=$((failures + 1)); fi; }
finish() { echo "$failures failed"; [ "$failures" -eq 0 ]; }
