#!/usr/bin/env bash
# The programs built without the drop window (-DCONVERTERS_WINDOW=OFF), as
# on a machine without FLTK: they link no window library, convert the
# example sheets as the full build does, and in drop mode say that the
# window was not built, with exit status 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-nowindow
fail() {
  echo "without window: FAIL: $*" >&2
  exit 1
}
cmake -S . -B "$build" -G Ninja -DCONVERTERS_WINDOW=OFF \
  -DCONVERTERS_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target cellhew glyphwright >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for program in tiles/cellhew sprites/glyphwright; do
  if ldd "$build/$program" | grep -iE 'fltk|libX'; then
    fail "${program#*/} links a window library"
  fi
done
[[ ! -e "$build/lib" ]] || fail "a window module was built"

cp examples/*.png examples/*.expected "$work/"
for sheet in "$work"/*.tiles.png; do
  "$build/tiles/cellhew" "$sheet" </dev/null >/dev/null \
    || fail "cellhew on ${sheet##*/}"
  diff <(tail -n +3 "$sheet.inc") <(tail -n +3 "$sheet.inc.expected") \
    || fail "cellhew wrote other lines for ${sheet##*/}"
done
for sheet in "$work"/*.sprites.png; do
  "$build/sprites/glyphwright" "$sheet" /HIGH /LENGTH </dev/null >/dev/null \
    || fail "glyphwright on ${sheet##*/}"
done

expect_line() {  # program command-line
  local console status=0
  console="$("$build/$1" </dev/null)" || status=$?
  [[ "$status" == 1 ]] || fail "${1#*/} in drop mode ended with $status"
  [[ "$console" == "Drop window could not be shown (built without the drop window); use the command line instead: $2" ]] \
    || fail "${1#*/} in drop mode: $console"
}
expect_line tiles/cellhew "cellhew filename.png"
expect_line sprites/glyphwright \
  "glyphwright filename.png [/HIGH] [/LENGTH] [/CUTUP] [/CUTRIGHT] [/ANDOR]"
echo "without window: programs build, convert, and say the window was not built"
