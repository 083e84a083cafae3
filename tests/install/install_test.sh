#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR, checked file by file: the desktop
# entry, the metainfo and the MIME types by their validators, the licence and
# changelog in /usr/share/doc, the programs without .comment, the manual pages
# by man against the programs' own usage texts, the icons by their sizes, and
# the installed programs run from there on the installed samples.
# usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
prefix=$dest/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build_dir" --prefix /usr >/dev/null

# Every file, and nothing else.
expected=(
  bin/velmora bin/velmora-cli
  lib/velmora/libZIR.so
  share/velmora/VELMORA.HLP
  share/applications/velmora.desktop
  share/mime/packages/velmora.xml
  share/metainfo/org.velmora.velmora.metainfo.xml
  share/doc/velmora/copyright share/doc/velmora/changelog.gz share/doc/velmora/README.md
  share/lintian/overrides/velmora share/doc-base/velmora-guide
  share/icons/hicolor/scalable/apps/velmora.svg
  share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/velmora.png"); done
for f in "$source_dir"/samples/data/*; do expected+=("share/velmora/samples/$(basename "$f")"); done
# The user guide: a page a chapter, its style, and every picture a page shows.
guide=share/doc/velmora/guide
mapfile -t chapters <"$source_dir/docs/guide/chapters"
for chapter in "${chapters[@]}"; do expected+=("$guide/$chapter.html"); done
expected+=("$guide/guide.css")
while read -r picture; do expected+=("$guide/$picture"); done < <(
  cat "$source_dir"/docs/guide/*.md | grep -oE '\(pictures/[a-z0-9-]+\.png\)' | tr -d '()' | sort -u)
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the list above (< expected, > installed)"
for f in "$source_dir"/samples/data/*; do
  cmp -s "$f" "$prefix/share/velmora/samples/$(basename "$f")" || fail "sample $(basename "$f") differs"
done
[ -x "$prefix/bin/velmora" ] && [ -x "$prefix/bin/velmora-cli" ] || fail "the programs are not executable"

# The desktop entry: valid, opens a layout as `velmora FILE`, for the layout type.
desktop=$prefix/share/applications/velmora.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=velmora %f' "$desktop" || fail "Exec does not pass the file"
grep -qx 'MimeType=application/x-velmora-layout;' "$desktop" || fail "MimeType"
grep -qx 'Icon=velmora' "$desktop" || fail "Icon"

# The metainfo, named after its id, checked with the desktop entry it names.
metainfo=$prefix/share/metainfo/org.velmora.velmora.metainfo.xml
grep -q '<id>org.velmora.velmora</id>' "$metainfo" || fail "the metainfo's id is not its name"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "project_license"
grep -q '<metadata_license>FSFAP</metadata_license>' "$metainfo" || fail "metadata_license"
appstreamcli validate-tree --pedantic --no-net "$dest" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/appstream.txt")"

# The licence and the changelog, as Debian keeps them: the copyright file in
# the machine-readable format naming the licence, and the newest release in
# docs/CHANGELOG.md as the changelog's first entry.
doc=$prefix/share/doc/velmora
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "copyright does not name GPL-3+"
cmp -s "$source_dir/README.md" "$doc/README.md" || fail "README.md differs"
version=$("$prefix/bin/velmora" --version | cut -d' ' -f2)
gzip -t "$doc/changelog.gz" || fail "changelog.gz is no gzip file"
zcat "$doc/changelog.gz" | head -1 | grep -qx "velmora ($version) unstable; urgency=medium" ||
  fail "the changelog's first entry is not version $version: $(zcat "$doc/changelog.gz" | head -1)"
grep -qx "## $version (.*)" "$source_dir/docs/CHANGELOG.md" || fail "docs/CHANGELOG.md has no release $version"
zcat "$doc/changelog.gz" | grep -qx ' -- Velmora developers <maintainers@velmora.org>  .*' || fail "the changelog is not signed"

# The guide's pages link only to one another, to their pictures and to their style.
for chapter in "${chapters[@]}"; do
  page=$prefix/$guide/$chapter.html
  grep -q '<img src="pictures/' "$page" || grep -q '<pre class="console">' "$page" ||
    fail "$chapter.html shows neither a picture nor an example"
  for link in $(grep -oE '(href|src)="[^"#:]+' "$page" | cut -d'"' -f2 | sort -u); do
    [ -f "$prefix/$guide/$link" ] || fail "$chapter.html links to $link, which is not installed"
  done
done
for picture in "$prefix/$guide"/pictures/*.png; do
  [ "$(od -An -c -j1 -N3 "$picture" | tr -d ' ')" = PNG ] || fail "$picture is no PNG picture"
done

# No compiler notes in what is installed.
for elf in bin/velmora bin/velmora-cli lib/velmora/libZIR.so; do
  ! readelf -S -W "$prefix/$elf" | grep -qF ' .comment ' || fail "$elf has a .comment section"
done

# The MIME types, compiled as the desktop compiles them.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/velmora.xml" "$work/mime/packages/"
XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>"$work/mime.err" || fail "update-mime-database: $(cat "$work/mime.err")"
[ ! -s "$work/mime.err" ] || fail "update-mime-database: $(cat "$work/mime.err")"
# One glob a type, matching either case (globs2 marks a case-sensitive one ":cs").
diff <(printf '%s\n' 'application/x-velmora-data-grid:*.dt?' 'application/x-velmora-layout:*.lyt' \
                      'application/x-velmora-library:*.prf') \
     <(grep -v '^#' "$work/mime/globs2" | cut -d: -f2- | sort) || fail "the globs differ (< expected, > compiled)"

# The icons: each PNG of its own size (the IHDR's width and height).
for s in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/velmora.png
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "icon ${s}x${s} is ${w}x${h}"
done

# The manual pages: man formats them without a warning, and each names every
# command and option of its program's usage text.
for page in velmora velmora-cli; do
  man_file=$prefix/share/man/man1/$page.1.gz
  LC_ALL=C MANWIDTH=200 man --warnings -l "$man_file" >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page"
  [ ! -s "$work/$page.err" ] || fail "man $page: $(cat "$work/$page.err")"
  "$prefix/bin/$page" --help >"$work/$page.usage"
  words=$(grep -oE -- '--?[a-z][a-z-]*' "$work/$page.usage" | sort -u)
  [ "$page" = velmora-cli ] && words="$words $(grep -oE 'velmora-cli [a-z]+' "$work/$page.usage" | cut -d' ' -f2)"
  for word in $words; do
    grep -qF -- "$word" "$work/$page.txt" || fail "man $page does not mention $word"
  done
done

# The installed programs find their data from their own place.
cli_out=$("$prefix/bin/velmora-cli" analyze "$prefix/share/velmora/samples/SAMPLE.LYT")
built_out=$("$build_dir/cli/velmora-cli" analyze "$source_dir/samples/data/SAMPLE.LYT")
[ "$cli_out" = "$built_out" ] || fail "installed analyze: $cli_out"
grep -q '^DU = ' <<<"$cli_out" || fail "analyze printed no DU: $cli_out"

# The window program, opened on a layout as a file manager opens it, with its
# own user folders: it makes its settings there and writes nothing beside
# itself or into the install.
before=$(cd "$dest" && find . | sort)
mkdir -p "$work/layouts" "$work/home"
cp "$source_dir"/samples/data/* "$work/layouts/"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data QT_QPA_PLATFORM=offscreen
"$prefix/bin/velmora" "$work/layouts/SAMPLE.LYT" >"$work/velmora.log" 2>&1 &
pid=$!
conf=$XDG_CONFIG_HOME/velmora/velmora.conf
for _ in $(seq 100); do
  grep -qs "^recent.1=$work/layouts/SAMPLE.LYT\$" "$conf" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill "$pid" 2>/dev/null || fail "velmora ended by itself: $(cat "$work/velmora.log")"
wait "$pid" 2>/dev/null || true
grep -qs "^recent.1=$work/layouts/SAMPLE.LYT\$" "$conf" || fail "the opened layout is not in $conf"
ini=$XDG_CONFIG_HOME/velmora/VELMORA.INI
[ -f "$ini" ] || fail "no $ini"
sed -n 4p "$ini" | grep -qF "\"$XDG_DATA_HOME/velmora/samples\"" || fail "the first settings name $(sed -n 4p "$ini")"
cmp -s "$source_dir/samples/data/FULL1.DT1" "$XDG_DATA_HOME/velmora/samples/FULL1.DT1" || fail "no copy of the samples"
[ "$(cd "$dest" && find . | sort)" = "$before" ] || fail "velmora wrote into the install"
echo "install checked: ${#expected[@]} files"
