#!/usr/bin/env bash
# Writes docs/CHANGELOG.md as a Debian changelog: one entry a release, its
# items as "  * " lines wrapped at 78 columns, signed by the maintainer at
# noon UTC of the release date.
# usage: changelog.sh CHANGELOG.md PACKAGE MAINTAINER [OUT.gz]
# (with OUT.gz, compressed as Debian keeps it; without, on standard output)
set -euo pipefail
markdown=$1
package=$2
maintainer=$3
if [ $# -ge 4 ]; then
  bash "$0" "$markdown" "$package" "$maintainer" >"$4.tmp"
  gzip -9 -n -c "$4.tmp" >"$4"
  rm -f "$4.tmp"
  exit 0
fi

sign() { echo " -- $maintainer  $(LC_ALL=C date -u -R -d "$1 12:00:00 UTC")"; }

entry_date=""
item=""
flush_item() {
  [ -n "$item" ] || return 0
  fold -s -w 74 <<<"$item" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
  item=""
}
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line =~ ^##\ ([0-9][0-9A-Za-z.+~-]*)\ \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$ ]]; then
    flush_item
    if [ -n "$entry_date" ]; then printf '\n'; sign "$entry_date"; printf '\n'; fi
    printf '%s (%s) unstable; urgency=medium\n\n' "$package" "${BASH_REMATCH[1]}"
    entry_date=${BASH_REMATCH[2]}
  elif [ -z "$entry_date" ]; then
    continue
  elif [[ $line =~ ^-\ (.*)$ ]]; then
    flush_item
    item=${BASH_REMATCH[1]}
  elif [[ $line =~ ^\ +(.*)$ ]] && [ -n "$item" ]; then
    item="$item ${BASH_REMATCH[1]}"
  elif [ -z "$line" ]; then
    flush_item
  else
    echo "changelog.sh: $markdown: a line outside an item: $line" >&2
    exit 1
  fi
done <"$markdown"
flush_item
[ -n "$entry_date" ] || { echo "changelog.sh: $markdown: no release" >&2; exit 1; }
printf '\n'
sign "$entry_date"
