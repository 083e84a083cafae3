#!/usr/bin/env bash
# Starts Velmora from the build directory on the data directory given (a copy
# of the bundled samples). The build's run keeps its settings in the build
# directory (XDG_CONFIG_HOME=build/config), apart from the user's own; the
# first run gets a VELMORA.INI made from the bundled settings, its data drive
# (line 3) and data directory (line 4) pointing at the data copy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
export XDG_CONFIG_HOME="$build/config"
export XDG_DATA_HOME="$build/config/data"
ini="$XDG_CONFIG_HOME/velmora/VELMORA.INI"
bundled="$root/samples/data/VELMORA.INI"
if [ ! -e "$ini" ] && [ -f "$bundled" ]; then
  mkdir -p "$(dirname "$ini")"
  awk -v dir="$data" '
    NR == 3 { printf "\"%s\"\r\n", substr(dir, 1, 2); next }
    NR == 4 { printf "\"%s\"\r\n", dir; next }
    { print }
  ' "$bundled" > "$ini.tmp"
  mv "$ini.tmp" "$ini"
fi
exec "$build/velmora"
