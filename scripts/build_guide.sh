#!/usr/bin/env bash
# The user guide: docs/guide/*.md with the real output of every command-line
# example, made into one HTML page a chapter by pandoc.
#
# An example is a ```console block in a chapter: each line that starts with
# "$ " is run (by bash, in a fresh copy of the bundled samples kept for the
# whole chapter, with the build's velmora-cli first on the PATH), and what it
# prints (standard output and standard error) stands below it. A block fenced
# as ```{.python file="NAME"} is written into that copy as NAME, so that the
# examples after it can run it.
#
# usage: build_guide.sh SOURCE_DIR BUILD_DIR OUT_DIR   the HTML pages into OUT_DIR
#                                                      (the pictures are already in OUT_DIR/pictures)
#        build_guide.sh --check SOURCE_DIR BUILD_DIR   fails when an example's output in
#                                                      docs/guide differs from what it prints now
#        build_guide.sh --write SOURCE_DIR BUILD_DIR   writes the outputs into docs/guide
set -euo pipefail
mode=html
case ${1:-} in
--check | --write) mode=${1#--}; shift ;;
esac
[ $# -ge 2 ] || { echo "usage: build_guide.sh [--check|--write] SOURCE_DIR BUILD_DIR [OUT_DIR]" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
guide=$source_dir/docs/guide
# The chapters in their order (docs/guide/chapters, one name a line); index is the first page.
mapfile -t chapters <"$guide/chapters"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export LC_ALL=C.UTF-8 TZ=UTC PATH=$build_dir/cli:$PATH
mkdir -p "$HOME"

# Writes CHAPTER.md with every example's output as the program prints it now.
run_examples() {
  local chapter=$1 sandbox=$work/run/$1 in_block=0 in_file="" line
  local file_fence='^```\{\.[a-z]+ file="([A-Za-z0-9_.-]+)"\}$'
  mkdir -p "$sandbox"
  cp "$source_dir"/samples/data/* "$sandbox/"
  while IFS= read -r line || [ -n "$line" ]; do
    if [ -n "$in_file" ]; then
      # A block that names a file is written into the copy, for the examples after it.
      printf '%s\n' "$line"
      if [ "$line" = '```' ]; then in_file=""; else printf '%s\n' "$line" >>"$sandbox/$in_file"; fi
    elif [ $in_block = 0 ]; then
      printf '%s\n' "$line"
      [ "$line" = '```console' ] && in_block=1
      if [[ $line =~ $file_fence ]]; then in_file=${BASH_REMATCH[1]}; : >"$sandbox/$in_file"; fi
    elif [ "$line" = '```' ]; then
      printf '%s\n' "$line"
      in_block=0
    elif [ "${line:0:2}" = '$ ' ]; then
      printf '%s\n' "$line"
      (cd "$sandbox" && bash -c "${line:2}" 2>&1 </dev/null) | sed -e '$a\' || true
    fi # the output written before is dropped
  done <"$guide/$chapter.md"
}

mkdir -p "$work/md"
for chapter in "${chapters[@]}"; do
  [ -f "$guide/$chapter.md" ] || { echo "build_guide.sh: no docs/guide/$chapter.md" >&2; exit 1; }
  run_examples "$chapter" >"$work/md/$chapter.md"
done

case $mode in
check)
  status=0
  for chapter in "${chapters[@]}"; do
    if ! diff -u --label "docs/guide/$chapter.md" --label "as the program prints it" \
      "$guide/$chapter.md" "$work/md/$chapter.md"; then
      status=1
    fi
  done
  [ $status = 0 ] || echo "An example's output differs (scripts/build_guide.sh --write SOURCE BUILD takes the new one)." >&2
  exit $status
  ;;
write)
  for chapter in "${chapters[@]}"; do cp "$work/md/$chapter.md" "$guide/$chapter.md"; done
  exit 0
  ;;
esac

out=${3:?the HTML folder}
mkdir -p "$out"
cp "$guide/guide.css" "$out/"
# Every picture a page shows must have been made.
for chapter in "${chapters[@]}"; do
  for picture in $(grep -oE '\(pictures/[a-z0-9-]+\.png\)' "$work/md/$chapter.md" | tr -d '()'); do
    [ -f "$out/$picture" ] || { echo "build_guide.sh: $chapter.md shows $picture, which was not made" >&2; exit 1; }
  done
done
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
for i in "${!chapters[@]}"; do
  chapter=${chapters[$i]}
  nav="<nav><a href=\"index.html\">Contents</a>"
  [ "$i" -gt 0 ] && nav+=" · <a href=\"${chapters[$((i - 1))]}.html\">Previous</a>"
  [ "$i" -lt $((${#chapters[@]} - 1)) ] && nav+=" · <a href=\"${chapters[$((i + 1))]}.html\">Next</a>"
  nav+="</nav>"
  printf '%s\n' "$nav" >"$work/nav.html"
  title=$(grep -m1 '^# ' "$work/md/$chapter.md" | sed 's/^# //')
  # Links between chapters name the Markdown files; the pages are HTML.
  sed -E 's/\]\(([a-z-]+)\.md(#[a-z0-9-]+)?\)/](\1.html\2)/g' "$work/md/$chapter.md" |
    pandoc --from markdown --to html5 --standalone --css guide.css \
      --metadata pagetitle="$title – Velmora $version user guide" --metadata lang=en \
      --include-before-body "$work/nav.html" --include-after-body "$work/nav.html" \
      --output "$out/$chapter.html"
done
