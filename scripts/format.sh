#!/usr/bin/env bash
# Applies the project's .clang-format to every C++ file in git; with --check, changes nothing and
# names the files that are not formatted (exit status 1 when there are any).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # Files in batches, one batch a core; each unformatted place is named as FILE:LINE:COLUMN.
  said=$(mktemp)
  trap 'rm -f "$said"' EXIT
  status=0
  printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 25 clang-format --dry-run --Werror 2>"$said" >/dev/null || status=$?
  mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' "$said" | sort -u)
  if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
    echo "clang-format failed:"; cat "$said"; exit 1
  fi
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted with .clang-format (run scripts/format.sh):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
  fi
  echo "All ${#files[@]} C++ files are formatted."
else
  clang-format -i "${files[@]}"
fi
