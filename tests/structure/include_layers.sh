#!/bin/bash
# Every folder includes only folders below it, and no engine (or exchange) folder includes Qt:
# the order of docs/ARCHITECTURE.md ("Folders and what they may include").
# usage: include_layers.sh SOURCE_DIR
set -u
cd "$1" || exit 2
declare -A rank=([core]=0 [files]=1 [datafiles]=2 [analysis]=3 [editing]=4 [exchange]=5 [draw]=6
                 [reports]=7 [platform]=8 [dialogs]=9 [layoutwin]=10 [app]=11 [cli]=11)
# The folders up to this rank include no Qt: the engine and the exchange.
engine_top=5
status=0
for dir in "${!rank[@]}"; do
    for file in $(find "$dir" -name '*.h' -o -name '*.cpp'); do
        while IFS= read -r line; do
            target=${line#*\"}
            target=${target%%/*}
            [ -n "${rank[$target]+set}" ] || continue
            if [ "${rank[$target]}" -gt "${rank[$dir]}" ]; then
                echo "$file includes a folder above it: $line"
                status=1
            fi
        done < <(grep -E '^#include "[a-z_]+/' "$file")
        if [ "${rank[$dir]}" -le "$engine_top" ] && grep -qE '^#include <Q' "$file"; then
            echo "$file is in the engine and includes Qt: $(grep -m1 -E '^#include <Q' "$file")"
            status=1
        fi
    done
done
exit $status
