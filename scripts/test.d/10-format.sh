#!/usr/bin/env bash
# Every C++ file laid out as .clang-format says: a file that differs fails
# the stage, and clang-format shows where. `clang-format-14 -i FILE` fixes it.
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(find . \( -name 'build*' -o -name '.git' \) -prune -o \
  -type f \( -name '*.cc' -o -name '*.h' \) -print | sort)
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
  echo "format: FAIL (clang-format-14 -i on the files above)" >&2
  exit 1
fi
echo "format: ${#files[@]} C++ files as .clang-format lays them out"
