#!/usr/bin/env bash
# Starts Velmora on the data directory given (a copy of the bundled samples).
set -euo pipefail
build=$1
data=$2
if [ -x "$build/velmora" ]; then
  exec "$build/velmora" --data "$data"
fi
# Until the window exists: show what the engine reads of the samples.
cli="$build/cli/velmora-cli"
for f in "$data"/*; do
  case "${f^^}" in
    *.DT?) echo "== $f"; "$cli" grid "$f" ;;
  esac
done
