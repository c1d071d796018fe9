# What every shell test shares (sourced): a line a check, PASS, FAIL or SKIP and what was
# checked, counted; finish says the counts and is the test's exit status.
#   pass TEXT / fail TEXT / skip TEXT
#   check TEXT EXPRESSION   passes when the shell expression (eval'd) succeeds
#   expect COMMAND...       passes when the command succeeds; named by its last argument
#   finish                  "N passed, M failed"; fails when any check did
passes=0
failures=0
pass() { echo "PASS: $1"; passes=$((passes + 1)); }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
skip() { echo "SKIP: $1"; }
check() { if eval "$2"; then pass "$1"; else fail "$1"; fi; }
expect() { if "$@"; then pass "${*: -1}"; else fail "${*: -1}"; fi; }
finish() { echo "$passes passed, $failures failed"; [ "$failures" -eq 0 ]; }
