# Shared by the package tests: a scratch folder $out (removed at exit), and the checks of
# testing/test_lib.sh.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../testing/test_lib.sh"
