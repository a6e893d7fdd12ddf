#!/usr/bin/env bash
# Every C++ file laid out as .clang-format says: a file that differs fails
# the stage, and clang-format shows where. `clang-format-14 -i FILE` fixes it.
# The layout depends on the formatter's version: clang-format 14 is the
# reference the tree is laid out by, so the check runs where this release's
# package list names it (Debian 12) or it is installed anyway. Elsewhere
# another version would lay the same files out differently: the stage says
# so in one line and passes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/packages.sh
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  if listed_packages test | grep -qx "$formatter"; then
    echo "format: FAIL ($formatter is not installed; scripts/test installs it)" >&2
    exit 1
  fi
  system="$(. /etc/os-release 2>/dev/null; echo "${PRETTY_NAME:-this system}")"
  echo "format: skipped: the reference layout is $formatter's, which $system does not ship, and its own clang-format lays files out otherwise; Debian 12 checks it"
  exit 0
fi
mapfile -t files < <(find . \( -name 'build*' -o -name '.git' \) -prune -o \
  -type f \( -name '*.cc' -o -name '*.h' \) -print | sort)
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
  echo "format: FAIL ($formatter -i on the files above)" >&2
  exit 1
fi
echo "format: ${#files[@]} C++ files as .clang-format lays them out ($formatter)"
