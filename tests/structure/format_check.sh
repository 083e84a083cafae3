#!/bin/bash
# Every C++ source and header is as the repository's .clang-format lays it out.
# usage: format_check.sh SOURCE_DIR
set -u
cd "$1" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/install-deps.sh installs it)"; exit 1; }
status=0
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "$file: not as .clang-format lays it out (run clang-format -i $file)"
        status=1
    fi
done < <(find core files datafiles analysis editing draw reports platform dialogs layoutwin app cli auxlib samples \
              tests bench fuzz -name '*.cpp' -print0 -o -name '*.h' -print0 2>/dev/null)
exit $status
