#!/usr/bin/env bash
# Install rules, desktop entries, manual pages, the Debian packages and the
# example Makefile, checked the way a user meets them:
#   1. install into a DESTDIR (prefix honoured), run the installed programs
#      (sheetcheck among them) and the drop window's tests on them;
#   2. validate the desktop entries, their icons, the AppStream data and the
#      manual pages, warnings count as errors;
#   3. build the two .debs and hold them to Debian's tools: lintian (every
#      tag, informational ones too), hardening-check on every ELF file they
#      ship, appstreamcli on their tree; install the programs' package alone
#      (it must pull in no FLTK or X11, drop mode must say the window is
#      missing, and no program may become the opener of PNG files), then the
#      window's, run the installed programs and the drop window's tests on
#      them, remove both (always, also when a check fails);
#   4. run the installed example Makefile: it builds every sheet, stops on a
#      broken one and deletes the half-written target; with the installed
#      sheetcheck, a broken sheet stops it before its conversion, and its
#      fix target repairs every sheet beside itself.
# The programs are built without tests in their own directory, build-package;
# the drop window's tests come from the test build (BUILD_DIR, default build)
# and run on the private X server of scripts/test, or on one of their own.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

# Two runs of this stage at once would share build-package and dpkg: take
# turns.
mkdir -p build-package
exec 9>build-package/stage.lock
flock 9

fail() {
  echo "packaging: FAIL: $*" >&2
  exit 1
}
step() { echo "-- $*"; }

package=pixel-converters
window_package=pixel-converters-window
# The desktop entries, icons and AppStream components are named by these.
app_id=org.pixelconverters
doc_dir=share/doc/$package
# The packages install under this prefix; the DESTDIR install uses it too.
prefix=/usr
module_dir=lib/pixel-converters
work="$(mktemp -d)"
staged="$work/root$prefix"
installed_packages=0
cleanup() {
  if (( installed_packages )); then
    dpkg_retry -r "$window_package" "$package" >/dev/null \
      || echo "packaging: could not remove $package and $window_package" >&2
  fi
  rm -rf "$work"
  [[ -z "${XVFB_PID:-}" ]] || kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

as_root=()
[[ "$(id -u)" == 0 ]] || as_root=(sudo)

# dpkg does not wait for its lock; an apt-get of another test run may hold it.
dpkg_retry() {
  local attempt out
  for attempt in $(seq 30); do
    if out="$("${as_root[@]}" dpkg "$@" 2>&1)"; then
      printf '%s\n' "$out"
      return 0
    fi
    grep -q 'lock' <<<"$out" || { printf '%s\n' "$out" >&2; return 1; }
    sleep 2
  done
  printf '%s\n' "$out" >&2
  return 1
}

# ---- build -----------------------------------------------------------------
step "build (build-package)"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCONVERTERS_TESTS=OFF -DCONVERTERS_HARDEN=ON >/dev/null
cmake --build build-package -j 2 >/dev/null
programs=(cellhew glyphwright)
# Installed with them: the checker, a terminal tool with a manual page and
# no menu entry.
checker=sheetcheck
# Release builds are hardened; hardening-check cannot see stack-clash
# probes in functions with small frames, so the flags are checked here.
compile_commands="$(ninja -C build-package -t commands)"
for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection \
    -D_FORTIFY_SOURCE=2 -Werror=format-security; do
  grep -q -- " $flag " <<<"$compile_commands" || fail "Release build without $flag"
done

# The drop window's tests, built in the test build, and an X server for them.
tests="${BUILD_DIR:-build}"
if [[ ! -x "$tests/program_tests/program_tests" ]]; then
  step "build the drop window's tests ($tests)"
  cmake -S . -B "$tests" -G Ninja >/dev/null
  cmake --build "$tests" -j 2 --target program_tests >/dev/null
fi
if [[ -z "${DISPLAY:-}" ]]; then
  source scripts/lib/xvfb.sh
  start_xvfb
  trap cleanup EXIT
fi

# window_tests BINDIR LABEL: the drop window's tests on the programs in
# BINDIR, which load the window's module from beside them.
window_tests() {
  local log="$work/window-tests.log"
  CELLHEW_PROGRAM="$1/cellhew" GLYPHWRIGHT_PROGRAM="$1/glyphwright" \
    "$tests/program_tests/program_tests" --gtest_filter='DropWindow*' \
    >"$log" 2>&1 || fail "$2: drop window tests: $(tail -n 40 "$log")"
  grep -q SKIPPED "$log" && fail "$2: drop window tests skipped: $(cat "$log")"
  echo "$2: $(grep -o '[0-9]* tests\? from .* ran' "$log" | tail -n 1), all passed"
}

# ---- fixtures --------------------------------------------------------------
# Small sheets with known output, written as RGB PNGs. D dark, L light,
# E empty (strong red), M marker (strong green), Y yellow (no class);
# K black, W white, R red, B blue, G green for the tile sheets.
python3 - "$work/sheets" <<'PY'
import os, struct, sys, zlib

def png(path, rows):
    colours = {"D": (0, 0, 0), "K": (0, 0, 0), "L": (255, 255, 255),
               "W": (255, 255, 255), "E": (255, 0, 0), "R": (255, 0, 0),
               "M": (0, 255, 0), "G": (0, 255, 0), "B": (0, 0, 255),
               "Y": (255, 255, 0)}
    width = len(rows[0])
    raw = b"".join(b"\0" + b"".join(bytes(colours[p]) for p in row)
                   for row in rows)
    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body +
                struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows),
                                           8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))

# One tile: white diagonal on black | red / blue over black | black, green.
tile = []
for r in range(16):
    row = ""
    for c in range(16):
        if r < 8 and c < 8:
            row += "W" if r == c else "K"
        elif r < 8:
            row += "R"
        elif c < 8:
            row += "B" if r < 12 else "K"
        else:
            row += "K" if c < 12 else "G"
    tile.append(row)
# Three colours in the top-left cell.
broken_tile = [("RB" if r == 0 else "") + row[len("RB") if r == 0 else 0:]
               for r, row in enumerate(tile)]

demo = ["EEEEEEEEEEEEEEEE",
        "EDDLLLEEEEEEEEEE",
        "DDDDLLLLEEEEEEEE",
        "M" + "E" * 15,
        "DEEEEEEEEEEEEEEE",
        "EEEEEEEEEDEEEEEE"]
# The second sprite's last row holds a yellow pixel at x = 3.
broken_demo = demo[:5] + ["EEEYEEEEEDEEEEEE"]

out = sys.argv[1]
os.makedirs(out)
png(os.path.join(out, "one.tiles.png"), tile)
png(os.path.join(out, "broken.tiles.png"), broken_tile)
png(os.path.join(out, "demo.sprites.png"), demo)
png(os.path.join(out, "broken.sprites.png"), broken_demo)
PY
sheets="$work/sheets"

crlf() { printf '%s\r\n' "$@"; }
T=$'\t'
expected_tiles="$(crlf \
  "${T}db${T}#7F,#00,#BF,#00,#DF,#00,#EF,#00,#F7,#00,#FB,#00,#FD,#00,#FE,#00" \
  "${T}db${T}#FF,#F0,#FF,#F0,#FF,#F0,#FF,#F0,#00,#F0,#00,#F0,#00,#F0,#00,#F0" \
  "${T}db${T}#48,#60,#78,#50" | od -c)"
expected_sprites="$(crlf \
  "demo.sprites_000" "${T}db${T}#00,#00,#00,#00" "${T}db${T}#3E,#60,#00,#00" \
  "${T}db${T}#FF,#F0,#00,#00" \
  "demo.sprites_001" "${T}db${T}#01,#80,#00,#00" "${T}db${T}#00,#00,#02,#40" | od -c)"

# exec_words ENTRY [FILE]: the entry's Exec line as words, with FILE for its
# %f, or without %f when there is no file, as a desktop launches it.
exec_words() {
  local word words
  read -ra words <<<"$(sed -n 's/^Exec=//p' "$1")"
  command=()
  for word in "${words[@]}"; do
    if [[ "$word" == "%f" ]]; then
      if (( $# > 1 )); then command+=("$2"); fi
    else
      command+=("$word")
    fi
  done
}

# body FILE: the output file without its two header lines, as od -c.
body() { tail -n +3 "$1" | od -c; }

# check_programs BINDIR LABEL: runs the programs in BINDIR on the fixtures
# and on the example sheets, and compares what they write.
check_programs() {
  local bin="$1" label="$2" dir="$work/run-$2" sheet console
  rm -rf "$dir"
  cp -r "$sheets" "$dir"
  console="$("$bin/cellhew" "$dir/one.tiles.png" </dev/null)" \
    || fail "$label: cellhew on a good sheet failed"
  [[ "$console" == "Loading file $dir/one.tiles.png" ]] \
    || fail "$label: cellhew console: $console"
  [[ "$(head -n 1 "$dir/one.tiles.png.inc")" == ";tileset: one.tiles"$'\r' ]] \
    || fail "$label: cellhew header line"
  [[ "$(body "$dir/one.tiles.png.inc")" == "$expected_tiles" ]] \
    || fail "$label: cellhew wrote other data lines"
  console="$("$bin/glyphwright" "$dir/demo.sprites.png" </dev/null)" \
    || fail "$label: glyphwright on a good sheet failed"
  [[ "$console" == "Loading file $dir/demo.sprites.png"$'\n3x16\n2x16' ]] \
    || fail "$label: glyphwright console: $console"
  [[ "$(body "$dir/demo.sprites.png.a80")" == "$expected_sprites" ]] \
    || fail "$label: glyphwright wrote other data lines"
  # The example sheets of the source tree convert without error.
  for sheet in "$root"/examples/*.tiles.png; do
    [[ -e "$sheet" ]] || continue
    cp "$sheet" "$dir/"
    "$bin/cellhew" "$dir/${sheet##*/}" </dev/null >/dev/null \
      || fail "$label: cellhew on ${sheet##*/}"
  done
  for sheet in "$root"/examples/*.sprites.png; do
    [[ -e "$sheet" ]] || continue
    cp "$sheet" "$dir/"
    "$bin/glyphwright" "$dir/${sheet##*/}" /HIGH /LENGTH </dev/null >/dev/null \
      || fail "$label: glyphwright on ${sheet##*/}"
  done
  # The checker: good sheets pass, broken ones fail with their lines.
  console="$("$bin/$checker" tiles "$dir/one.tiles.png")" \
    || fail "$label: $checker on a good tile sheet failed: $console"
  [[ "$console" == "$dir/one.tiles.png: 0 errors, 0 warnings" ]] \
    || fail "$label: $checker console: $console"
  "$bin/$checker" sprites "$dir/demo.sprites.png" /HIGH /LENGTH >/dev/null \
    || fail "$label: $checker on a good sprite sheet failed"
  console="$("$bin/$checker" tiles "$dir/broken.tiles.png")" \
    && fail "$label: $checker passed a broken tile sheet"
  [[ "$console" == "error: cell row 0, column 0 (x 0-7, y 0-7) has 4 colours: #FF0000 1 pixel, #0000FF 1 pixel, #000000 55 pixels, #FFFFFF 7 pixels"$'\n'"$dir/broken.tiles.png: 1 error, 0 warnings" ]] \
    || fail "$label: $checker on a broken tile sheet: $console"
  console="$("$bin/$checker" sprites "$dir/broken.sprites.png" /HIGH)" \
    && fail "$label: $checker passed a broken sprite sheet"
  [[ "$console" == "error: sprite 1, x 3, y 5 (cell row 0, column 0): pixel of no class: #FFFF00"$'\n'"$dir/broken.sprites.png: 1 error, 0 warnings" ]] \
    || fail "$label: $checker on a broken sprite sheet: $console"
  console="$("$bin/$checker" tiles "$dir/missing.png")" \
    && fail "$label: $checker passed a missing sheet"
  [[ "$console" == "Image could not be loaded: $dir/missing.png (no such file)"$'\n'"$dir/missing.png: 1 error, 0 warnings" ]] \
    || fail "$label: $checker on a missing sheet: $console"
  echo "$label: programs run and write the expected lines"
}

# check_tree ROOT PREFIX [programs]: what an install must put under
# ROOT/PREFIX; with "programs", what the programs' package alone puts there.
check_tree() {
  local tree="$1$2" program
  if [[ "${3:-}" != programs ]]; then
    [[ -f "$tree/$module_dir/drop-window.so" ]] \
      || fail "missing $2/$module_dir/drop-window.so"
  fi
  for program in "${programs[@]}"; do
    [[ -x "$tree/bin/$program" ]] || fail "missing $2/bin/$program"
    [[ -f "$tree/share/man/man1/$program.1.gz" ]] \
      || fail "missing $2/share/man/man1/$program.1.gz"
    [[ -f "$tree/share/applications/$app_id.$program.desktop" ]] \
      || fail "missing $2/share/applications/$app_id.$program.desktop"
    [[ -f "$tree/share/metainfo/$app_id.$program.metainfo.xml" ]] \
      || fail "missing $2/share/metainfo/$app_id.$program.metainfo.xml"
  done
  [[ -x "$tree/bin/$checker" ]] || fail "missing $2/bin/$checker"
  [[ -f "$tree/share/man/man1/$checker.1.gz" ]] \
    || fail "missing $2/share/man/man1/$checker.1.gz"
  if ls "$tree/share/applications/"*"$checker"* >/dev/null 2>&1; then
    fail "$checker has a menu entry under $2"
  fi
  [[ -f "$tree/$doc_dir/copyright" ]] || fail "missing $2/$doc_dir/copyright"
  [[ -f "$tree/$doc_dir/examples/Makefile" ]] \
    || fail "missing $2/$doc_dir/examples/Makefile"
}

# check_page_paths ROOT PREFIX: the manual pages under ROOT/PREFIX name the
# example Makefile where that install put it.
check_page_paths() {
  local program named
  for program in "${programs[@]}" "$checker"; do
    named="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1$2/share/man/man1/$program.1.gz" \
      2>/dev/null | grep -o '/[^ ,]*/examples/Makefile')"
    [[ "$named" == "$2/$doc_dir/examples/Makefile" && -f "$1$named" ]] \
      || fail "$program.1 names the example Makefile as '$named' under $2"
  done
}

# The AppStream findings that cannot be mended, as appstreamcli words them
# after the component and line, each with its reason; every other finding
# fails the stage.
declare -A appstream_exceptions=(
  # AppStream 1.0 (Debian 13) asks for one; nothing to point it at.
  ["url-homepage-missing"]="the project has no home page"
  # Debian 13's appstreamcli deprecates the older form, <developer_name>.
  ["unknown-tag developer"]="the developer is named as AppStream 1.0 writes it, which Debian 12's appstreamcli 0.16 predates"
)
declare -A appstream_named=()  # the exceptions named so far

# validate_appstream ROOT: the AppStream components installed under ROOT,
# each with its desktop entry and icons, without a single remark but the
# exceptions above (an info or pedantic remark still says "successful",
# with a count; a warning says "failed").
validate_appstream() {
  local out finding remark excepted=()
  out="$(appstreamcli validate-tree --no-net --pedantic "$1" 2>&1)" || true
  while IFS= read -r finding; do
    remark="$(sed -E 's/^[[:space:]]*[IWEP]: [^ ]*: //' <<<"$finding")"
    [[ -n "${appstream_exceptions[$remark]+set}" ]] \
      || fail "appstreamcli validate-tree ${1#"$work/"}: $out"
    excepted+=("$remark")
  done < <(grep -E '^[[:space:]]*[IWEP]: ' <<<"$out" || true)
  # Excepted warnings make the validation "fail"; errors never pass.
  appstream_warned=0
  if [[ "$out" != *"Validation was successful"* ]]; then
    [[ ${#excepted[@]} -gt 0 && "$out" == *"Validation failed: warnings: "* \
       && "$out" != *errors:* ]] \
      || fail "appstreamcli validate-tree ${1#"$work/"}: $out"
    appstream_warned=1
  fi
  # Each exception is named once, on the first tree that has it.
  for remark in "${excepted[@]}"; do
    [[ -z "${appstream_named[$remark]+set}" ]] || continue
    appstream_named[$remark]=1
    echo "appstreamcli: $remark passed over: ${appstream_exceptions[$remark]}"
  done
}

# ---- 1. install into a DESTDIR -----------------------------------------------
step "cmake --install into a DESTDIR"
DESTDIR="$work/root" cmake --install build-package --prefix "$prefix" >/dev/null
check_tree "$work/root" "$prefix"
DESTDIR="$work/root-local" cmake --install build-package --prefix /usr/local \
  >/dev/null
check_tree "$work/root-local" /usr/local
[[ ! -e "$work/root-local$prefix/bin" ]] || fail "--prefix /usr/local ignored"
check_page_paths "$work/root" "$prefix"
check_page_paths "$work/root-local" /usr/local
check_programs "$staged/bin" destdir
window_tests "$staged/bin" destdir

# ---- 2. desktop entries, icons, AppStream data, manual pages ------------------
step "desktop entries, icons, AppStream data and manual pages"
for program in "${programs[@]}"; do
  entry="$staged/share/applications/$app_id.$program.desktop"
  out="$(desktop-file-validate "$entry" 2>&1)" \
    || fail "desktop-file-validate $program's entry: $out"
  [[ -z "$out" ]] || fail "desktop-file-validate $program's entry: $out"
  grep -qx 'Terminal=true' "$entry" || fail "$program's entry: no terminal"
  # An entry that claims PNG files becomes their opener wherever no other
  # program claims them; the entries claim no type (see the xdg-mime check).
  if grep -q '^MimeType=' "$entry"; then
    fail "$program's entry claims a file type: $(grep '^MimeType=' "$entry")"
  fi
  # The menu shows the entry's icon from the hicolor theme, in every size.
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [[ "$icon" == "$app_id.$program" ]] || fail "$program's entry: Icon=$icon"
  for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    file "$staged/share/icons/hicolor/$size/apps/$icon.png" \
      | grep -q "PNG image data, ${size/x/ x }," \
      || fail "no $size icon $icon.png"
  done
  [[ -s "$staged/share/icons/hicolor/scalable/apps/$icon.svg" ]] \
    || fail "no scalable icon $icon.svg"

  # "Open with", choosing the program by hand for a PNG, runs the entry's
  # Exec line with the file for %f.
  sheet="$work/open-with/one.$program.png"
  mkdir -p "$work/open-with"
  cp "$sheets/one.tiles.png" "$sheet"
  [[ "$program" == glyphwright ]] && cp "$sheets/demo.sprites.png" "$sheet"
  exec_words "$entry" "$sheet"
  PATH="$staged/bin:$PATH" "${command[@]}" </dev/null >/dev/null \
    || fail "$program's entry: Exec with a file failed"
  ls "$sheet".* >/dev/null 2>&1 || fail "$program's entry: Exec wrote nothing"
done
# The manual pages, the checker's too: without a warning from man or groff,
# each with its exit statuses.
for program in "${programs[@]}" "$checker"; do
  page="$staged/share/man/man1/$program.1.gz"
  out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)"
  [[ -z "$out" ]] || fail "man --warnings $program.1: $out"
  out="$(groff -wall -man -z "packaging/$program.1" 2>&1)"
  [[ -z "$out" ]] || fail "groff -wall $program.1: $out"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'EXIT STATUS' \
    || fail "$program.1 has no EXIT STATUS section"
done
validate_appstream "$work/root"
echo "desktop entries, icons, AppStream data and manual pages validate"

# ---- 3. the Debian packages --------------------------------------------------
step "Debian packages"
rm -f build-package/*.deb
(cd build-package && cpack -G DEB) >"$work/cpack.log" 2>&1 \
  || fail "cpack: $(cat "$work/cpack.log")"
deb="$(ls build-package/"$package"_*.deb)"
window_deb="$(ls build-package/"$window_package"_*.deb)"

# Debian's own tools, every finding a failure: appstreamcli on the tree
# the packages install (with the exceptions above), lintian with its
# informational and pedantic tags too, hardening-check on every ELF file
# the packages hold, the copyright format's parser.
deb_tree="$work/deb-tree"
mkdir "$deb_tree"
dpkg-deb -x "$deb" "$deb_tree"
dpkg-deb -x "$window_deb" "$deb_tree"
validate_appstream "$deb_tree"
# lintian runs appstreamcli too, and tags any warning of it; the only ones
# are the exceptions just named.
lintian_options=()
if (( appstream_warned )); then
  lintian_options+=(--suppress-tags appstream-metadata-validation-failed)
  echo "lintian: appstream-metadata-validation-failed passed over: its warnings are the exceptions above"
fi
status=0
out="$(lintian --display-info --pedantic --fail-on error,warning,info,pedantic \
  "${lintian_options[@]}" "$deb" "$window_deb" 2>&1)" || status=$?
# As root lintian says that it would rather not be; that is no finding.
out="$(grep -v '^running with root privileges' <<<"$out" || true)"
(( status == 0 )) && [[ -z "$out" ]] || fail "lintian (status $status): $out"
echo "lintian: no tag on ${deb##*/} and ${window_deb##*/}"
elf_files=()
while IFS= read -r -d '' file; do
  [[ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" == 7f454c46 ]] \
    && elf_files+=("$file")
done < <(find "$deb_tree" -type f -print0)
(( ${#elf_files[@]} )) || fail "no ELF file in the packages"
# --nocfprotection: the linker marks a binary as built for control-flow
# enforcement only when every object in it is, and Debian's C start files
# (Scrt1.o, crti.o) are not, though -fcf-protection gives all our code its
# landing pads; every Debian 12 binary, /usr/bin/ls too, fails that one
# check for the same reason (and on Debian 13 as well). The build's flags
# are checked above instead.
hardening_options=(--nocfprotection)
# Debian 13's hardening-check also asks for branch protection (BTI and PAC),
# which only ARM64 has: on any other architecture no binary can have it.
if [[ "$(dpkg --print-architecture)" != arm64 \
      && "$(hardening-check --help 2>&1 || true)" == *--nobranchprotection* ]]; then
  hardening_options+=(--nobranchprotection)
fi
out="$(hardening-check "${hardening_options[@]}" "${elf_files[@]}" 2>&1)" \
  || fail "hardening-check: $out"
echo "hardening-check passes on ${elf_files[*]#"$deb_tree"}"
# Each package's copyright file is machine-readable, our files under the
# MIT licence; the system's Python has apt's python3-debian.
out="$(/usr/bin/python3 - "$deb_tree"/usr/share/doc/*/copyright <<'PY' 2>&1
import sys
from debian import copyright
for path in sys.argv[1:]:
    with open(path) as f:
        parsed = copyright.Copyright(f, strict=True)
    ours = parsed.find_files_paragraph("usr/bin/program")
    if ours is None or ours.license.synopsis != "Expat":
        sys.exit(path + ": our files are not under the MIT (Expat) licence")
PY
)" || fail "copyright: $out"
echo "copyright files parse, our files under the MIT licence"

# check_depends DEB FILE...: every library the files link directly must come
# from a package that DEB's Depends names.
check_depends() {
  local deb="$1" depends declared file soname path owner
  shift
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "${deb##*/}: Depends: $depends"
  declared=" $(sed -e 's/([^)]*)//g' -e 's/[|,]/ /g' <<<"$depends" | xargs) "
  for file in "$@"; do
    for soname in $(readelf -d "$file" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
      path="$(ldd "$file" | awk -v so="$soname" '$1 == so { print $3 }')"
      owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" \
        2>/dev/null || dpkg -S "*/${soname}" 2>/dev/null || true)"
      owner="${owner%%:*}"
      owner="${owner%%,*}"
      [[ -n "$owner" ]] || fail "${file##*/}: no package owns $soname"
      [[ "$declared" == *" $owner "* ]] \
        || fail "${file##*/} links $soname from $owner, which Depends does not name"
    done
  done
  depends_of_deb="$declared"
}
check_depends "$deb" "$staged"/bin/*
# libpng's run-time package is libpng16-16 on Debian 12, libpng16-16t64 on
# Debian 13: dpkg-shlibdeps names the one of the release it builds on.
[[ "$depends_of_deb" == *" libpng16-16"* ]] || fail "Depends lacks libpng"
# What apt installs with the programs alone, all the way down: no window
# toolkit and no X11.
pulled="$(apt-cache depends --recurse --no-recommends --no-suggests \
  --no-conflicts --no-breaks --no-replaces --no-enhances $depends_of_deb \
  | grep -v '^ ' | sort -u)"
if grep -iE 'fltk|^libx|x11' <<<"$pulled"; then
  fail "$package pulls in the window toolkit or X11"
fi
for program in "$staged"/bin/*; do
  if readelf -d "$program" | grep -iE 'NEEDED.*(fltk|libX)'; then
    fail "${program##*/} links the window toolkit or X11"
  fi
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == "$window_package" ]] \
  || fail "$package does not recommend $window_package"
check_depends "$window_deb" "$staged/$module_dir/drop-window.so"
[[ "$depends_of_deb" == *" $package "* ]] || fail "$window_package lacks $package"

for name in "$package" "$window_package"; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed'; then
    fail "$name is installed already; remove it (dpkg -r $name) first"
  fi
done
installed_packages=1

# The programs alone: they convert, and drop mode names the missing module.
dpkg_retry -i "$deb" >/dev/null || fail "dpkg -i $deb"
check_tree "" "$prefix" programs
[[ ! -e "$prefix/$module_dir" ]] || fail "$package installs $prefix/$module_dir"
check_programs "$prefix/bin" package
console="$("$prefix/bin/cellhew" </dev/null)" && fail "cellhew without its window ended with 0"
[[ "$console" == "Drop window could not be shown ($prefix/$module_dir/drop-window.so: cannot open shared object file: No such file or directory); use the command line instead: cellhew filename.png" ]] \
  || fail "cellhew without its window: $console"
echo "$package alone converts; drop mode names the missing window"

# Installing the package makes none of its programs the opener of PNG files.
# xdg-mime answers as a desktop without a mimeapps.list of its own would:
# with this machine's folders (in a fresh root, the package is then the
# only one with menu entries), and with private folders that hold only the
# package's entries, so that a developer's own PNG viewer hides no fault.
xdg="$work/xdg"
mkdir -p "$xdg"/{home,config,config-dirs,package/applications,claiming/applications}
mapfile -t entries < <(dpkg -L "$package" | grep '^/usr/share/applications/.*\.desktop$')
cp "${entries[@]}" "$xdg/package/applications/"
update-desktop-database "$xdg/package/applications"
# A copy of the first entry that claims PNG files shows the check sees one.
sed '$a MimeType=image/png;' "${entries[0]}" >"$xdg/claiming/applications/claims-png.desktop"
update-desktop-database "$xdg/claiming/applications"
# png_opener [DATA_DIRS]: the default application for PNG files, with only
# DATA_DIRS (private) or with this machine's folders.
png_opener() {
  local private=()
  if (( $# )); then
    private=(XDG_DATA_HOME="$xdg/home" XDG_CONFIG_HOME="$xdg/config"
             XDG_CONFIG_DIRS="$xdg/config-dirs" XDG_DATA_DIRS="$1")
  fi
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
    -u GNOME_DESKTOP_SESSION_ID "${private[@]}" xdg-mime query default image/png
}
[[ "$(png_opener "$xdg/claiming")" == claims-png.desktop ]] \
  || fail "xdg-mime does not see an entry that claims PNG files"
opener="$(png_opener "$xdg/package")"
[[ -z "$opener" ]] || fail "with only $package's entries, PNG files open with $opener"
opener="$(png_opener)"
for entry in "${entries[@]}"; do
  [[ "$opener" != *"${entry##*/}"* ]] \
    || fail "after installing $package, PNG files open with $opener"
done
echo "PNG files open with none of $package's entries (here: ${opener:-none})"

dpkg_retry -i "$window_deb" >/dev/null || fail "dpkg -i $window_deb"
check_tree "" "$prefix"
window_tests "$prefix/bin" package
# Every page man finds (-a): a copy installed from the source tree under
# /usr/local comes first.
for program in "${programs[@]}" "$checker"; do
  man -aw "$program" | grep -x "$prefix/share/man/man1/$program.1.gz" >/dev/null \
    || fail "man $program does not find the installed page"
done

# From the menu, without a file, the entry starts the drop window, which
# then waits for a drop.
for program in "${programs[@]}"; do
  exec_words "$prefix/share/applications/$app_id.$program.desktop"
  "${command[@]}" </dev/null >"$work/menu.out" 2>&1 &
  menu_pid=$!
  sleep 2
  if ! kill -0 "$menu_pid" 2>/dev/null; then
    wait "$menu_pid" || true
    fail "$program from the menu did not stay up: $(cat "$work/menu.out")"
  fi
  kill "$menu_pid"
  wait "$menu_pid" 2>/dev/null || true
done
echo "the menu entries open the drop window"

dpkg_retry -r "$window_package" "$package" >/dev/null \
  || fail "dpkg -r $window_package $package"
installed_packages=0
for program in "${programs[@]}" "$checker"; do
  [[ ! -e "$prefix/bin/$program" ]] || fail "$prefix/bin/$program left after dpkg -r"
done
[[ ! -e "$prefix/$module_dir" ]] || fail "$prefix/$module_dir left after dpkg -r"
echo "packages install, run and remove"

# ---- 4. the example Makefile -------------------------------------------------
step "the installed example Makefile"
make_dir="$work/make"
mkdir "$make_dir"
cp "$staged/$doc_dir/examples/"* "$make_dir/"
cp "$sheets/one.tiles.png" "$make_dir/"
cp "$sheets/demo.sprites.png" "$make_dir/"
# First the conversions alone (SHEETCHECK= turns the check off); the check
# before them follows below.
make_vars=(CELLHEW="$staged/bin/cellhew" GLYPHWRIGHT="$staged/bin/glyphwright"
           SHEETCHECK=)
make -s -C "$make_dir" "${make_vars[@]}" >/dev/null || fail "make on good sheets"
for sheet in "$make_dir"/*.tiles.png; do
  [[ -s "$sheet.inc" ]] || fail "make did not build ${sheet##*/}.inc"
done
for sheet in "$make_dir"/*.sprites.png; do
  [[ -s "$sheet.a80" ]] || fail "make did not build ${sheet##*/}.a80"
done
make -q -C "$make_dir" "${make_vars[@]}" || fail "make would rebuild up-to-date files"

# A broken sheet: the program writes its header (and, for sprites, the lines
# before the bad row) and fails; make stops and deletes that target.
cp "$sheets/broken.tiles.png" "$sheets/broken.sprites.png" "$make_dir/"
broken=(broken.tiles.png.inc broken.sprites.png.a80)
if "$staged/bin/cellhew" "$make_dir/broken.tiles.png" </dev/null >/dev/null; then
  fail "cellhew reported success on a broken sheet"
fi
[[ -s "$make_dir/broken.tiles.png.inc" ]] || fail "cellhew left no partial file"
rm "$make_dir/broken.tiles.png.inc"
if make -C "$make_dir" "${make_vars[@]}" >"$work/make.out" 2>&1; then
  fail "make succeeded on a broken sheet"
fi
if make -k -C "$make_dir" "${make_vars[@]}" >"$work/make.out" 2>&1; then
  fail "make -k succeeded on broken sheets"
fi
for target in "${broken[@]}"; do
  [[ ! -e "$make_dir/$target" ]] || fail "make left the half-written $target"
  grep -q "Deleting file '$target'" "$work/make.out" \
    || fail "make did not delete $target: $(cat "$work/make.out")"
done
echo "Makefile builds the sheets, stops on broken ones and deletes their targets"

# With the installed check: a broken sheet stops make before its conversion
# starts, so no half-written file is ever made, and the check's lines say
# why.
make_vars=(CELLHEW="$staged/bin/cellhew" GLYPHWRIGHT="$staged/bin/glyphwright"
           SHEETCHECK="$staged/bin/$checker")
if make -k -C "$make_dir" "${make_vars[@]}" >"$work/make.out" 2>&1; then
  fail "make -k with $checker succeeded on broken sheets"
fi
for target in "${broken[@]}"; do
  [[ ! -e "$make_dir/$target" ]] || fail "make with $checker left $target"
done
grep -q "^error: cell row 0, column 0 " "$work/make.out" \
  || fail "$checker's error line missing: $(cat "$work/make.out")"
if make -C "$make_dir" "${make_vars[@]}" check >"$work/make.out" 2>&1; then
  fail "make check succeeded on broken sheets"
fi
# make fix: every sheet repaired into NAME.fixed.png beside it, no sheet
# touched, and the repaired broken sheets convert.
sheet_sums="$(cd "$make_dir" && md5sum ./*.png)"
make -s -C "$make_dir" "${make_vars[@]}" fix >/dev/null || fail "make fix failed"
(cd "$make_dir" && md5sum --quiet -c - <<<"$sheet_sums") \
  || fail "make fix changed a sheet"
for sheet in "$make_dir"/*.tiles.png "$make_dir"/*.sprites.png; do
  [[ "$sheet" == *.fixed.png ]] && continue
  [[ -s "${sheet%.png}.fixed.png" ]] || fail "make fix did not repair ${sheet##*/}"
done
"$staged/bin/cellhew" "$make_dir/broken.tiles.fixed.png" </dev/null >/dev/null \
  || fail "the repaired tile sheet does not convert"
"$staged/bin/glyphwright" "$make_dir/broken.sprites.fixed.png" /HIGH /LENGTH \
  </dev/null >/dev/null || fail "the repaired sprite sheet does not convert"
make -q -C "$make_dir" "${make_vars[@]}" fix || fail "make fix would repair again"
echo "Makefile repairs each sheet beside itself with $checker --fix"
rm "$make_dir"/broken.*.png
make -s -C "$make_dir" "${make_vars[@]}" check >/dev/null \
  || fail "make check failed on good sheets"
echo "Makefile checks each sheet with $checker before converting it"
echo "packaging: ok"
