#!/usr/bin/env bash
# Starts Velmora from the build directory on the data directory given (a copy
# of the bundled samples). The program reads its own VELMORA.INI beside it; the
# first run gets one made from the bundled settings, its data drive (line 3)
# and data directory (line 4) pointing at the data copy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
data=$(cd "$2" && pwd)
ini="$build/VELMORA.INI"
bundled="$root/samples/data/VELMORA.INI"
if [ ! -e "$ini" ] && [ -f "$bundled" ]; then
  awk -v dir="$data" '
    NR == 3 { printf "\"%s\"\r\n", substr(dir, 1, 2); next }
    NR == 4 { printf "\"%s\"\r\n", dir; next }
    { print }
  ' "$bundled" > "$ini.tmp"
  mv "$ini.tmp" "$ini"
fi
exec "$build/velmora"
