#!/usr/bin/env bash
# The command line's outputs over every bundled sample and every file fixture,
# for showing that a change leaves them as they were.
#
#   scripts/compare_outputs.sh run OUTDIR [BUILD]   writes the outputs into OUTDIR
#   scripts/compare_outputs.sh compare DIR1 DIR2    compares two such folders byte
#                                                   for byte (exit status 1 if they differ)
#
# The inputs are the bundled samples (samples/data), the fuzzers' corpora
# (fuzz/corpus) and the seed fixtures that velmora-fuzz-seeds writes. For every
# data grid: grid, check, spin at four angles, profile for every slot, the
# spacing study in each pattern (text, JSON, CSV, with SC); for every library
# file: check and profile of each record in every slot and the study; for every
# layout: analyze with each output (the workbook unpacked, without the time it
# was made) and at two SC areas, export as DXF and SVG, and report with all
# four reports to PDF, kept as text (pdftotext) and as pictures (pdftoppm).
# Each command's standard output, standard error, exit status and the files it
# wrote are kept; the work folder's absolute path is replaced by @WORK@.
set -u

usage()
{
    echo "usage: $0 run OUTDIR [BUILD] | compare DIR1 DIR2" >&2
    exit 2
}

[ $# -ge 2 ] || usage
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ "$1" = compare ]; then
    [ $# -eq 3 ] || usage
    a=$2 b=$3
    if diff -r -q "$a" "$b" >/dev/null; then
        echo "identical: $(find "$a" -type f | wc -l) outputs"
        exit 0
    fi
    diff -r -q "$a" "$b" | head -50
    echo "outputs differ: $(diff -r -q "$a" "$b" | wc -l) files"
    exit 1
fi

[ "$1" = run ] || usage
OUT=$2
BUILD=${3:-$ROOT/build}
BUILD=$(cd "$BUILD" && pwd)
CLI=$BUILD/cli/velmora-cli
SEEDS=$BUILD/fuzz/velmora-fuzz-seeds
for tool in "$CLI" "$SEEDS"; do
    [ -x "$tool" ] || { echo "$0: $tool is missing (make build)" >&2; exit 2; }
done
for tool in pdftotext pdftoppm python3; do
    command -v $tool >/dev/null || { echo "$0: $tool is missing (poppler-utils)" >&2; exit 2; }
done

rm -rf "$OUT"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=UTC

# The fixtures: one data directory with every data file, the layouts apart.
SEEDDIR=$WORK/seeds
"$SEEDS" "$SEEDDIR" "$ROOT/samples/data" >/dev/null
DATA=$WORK/data
LAYOUTS=$WORK/layouts
mkdir -p "$DATA" "$LAYOUTS"
cp "$ROOT"/samples/data/* "$DATA/"
for dir in "$SEEDDIR"/data_grid "$SEEDDIR"/library "$ROOT"/fuzz/corpus/data_grid "$ROOT"/fuzz/corpus/library; do
    for f in "$dir"/*; do
        [ -f "$f" ] || continue
        name=$(basename "$f")
        case $name in sample-*) continue ;; esac # the samples themselves, copied above
        cp "$f" "$DATA/$name"
    done
done
for dir in "$SEEDDIR"/layout "$ROOT"/fuzz/corpus/layout; do
    for f in "$dir"/*; do
        [ -f "$f" ] || continue
        name=$(basename "$f")
        case $name in sample-*) continue ;; esac
        cp "$f" "$LAYOUTS/$name"
    done
done
cp "$ROOT"/samples/data/*.LYT "$LAYOUTS/"
PRISTINE=$WORK/pristine
cp -r "$DATA" "$PRISTINE"

# Runs one command in a fresh copy of the data directory, the current folder
# being the work folder; keeps its outputs under OUT/NAME.
# run NAME ARGS...   (the word @OUT@ in ARGS names the command's output folder)
count=0
run()
{
    local name=$1
    shift
    local dest=$OUT/$name
    mkdir -p "$dest"
    rm -rf "$DATA" "$WORK/out"
    cp -r "$PRISTINE" "$DATA"
    mkdir -p "$WORK/out"
    local args=()
    for a in "$@"; do
        args+=("${a//@OUT@/out}")
    done
    (cd "$WORK" && "$CLI" "${args[@]}" >"$dest/stdout" 2>"$dest/stderr")
    echo $? >"$dest/status"
    sed -i "s|$WORK|@WORK@|g" "$dest/stdout" "$dest/stderr"
    # What the command wrote: its output folder and any change to the data.
    for f in "$WORK"/out/*; do
        [ -f "$f" ] || continue
        local base
        base=$(basename "$f")
        case $base in
        *.pdf | *.PDF)
            pdftotext -layout "$f" "$dest/$base.txt" 2>/dev/null
            pdftoppm -r 50 -png "$f" "$dest/$base" 2>/dev/null
            ;;
        *.xlsx)
            # Its parts, but the document properties holding the time it was made.
            python3 - "$f" "$dest/$base.d" <<'UNPACK'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if name != "docProps/core.xml":
            z.extract(name, sys.argv[2])
UNPACK
            ;;
        *) cp "$f" "$dest/$base" ;;
        esac
    done
    (cd "$DATA" && find . -type f -newer "$PRISTINE" -print0 | sort -z | xargs -0 -r md5sum) >"$dest/data-changed"
    (cd "$DATA" && find . -type f | sort) >"$dest/data-files"
    count=$((count + 1))
}

# Keeps the sizes of a spacing range sensible for the file's units: a study of
# 3 to 15 cans in steps of the can spacing.
study_all()
{
    local tag=$1 file=$2
    shift 2
    local extra=("$@")
    run "$tag/study-square" study "data/$file" "${extra[@]}" --pattern square --spacing 10:60:10
    run "$tag/study-square-sc" study "data/$file" "${extra[@]}" --pattern square --spacing 10:60:10 --sc 4 --json
    run "$tag/study-rect" study "data/$file" "${extra[@]}" --pattern rect --spacing 20:40 --rows 10:30:10 --csv
    run "$tag/study-triangle" study "data/$file" "${extra[@]}" --pattern triangle --spacing 5:50:5 --sc 9
    run "$tag/study-metric" study "data/$file" "${extra[@]}" --pattern square --spacing 3:18:3 --units metric --json
}

for f in "$PRISTINE"/*; do
    file=$(basename "$f")
    case $file in
    VELMORA.INI | *.LYT | *.lyt) continue ;;
    *.PRF | *.prf)
        tag=library/$file
        run "$tag/check" check "data/$file"
        for record in 0 1 2 3 7 8 9 10 999 1000; do
            run "$tag/check-$record" check "data/$file" --record $record --json
            for slot in 0 1 2 3; do
                run "$tag/profile-$record-$slot" profile "data/$file" $record --slot $slot --json
            done
            run "$tag/profile-$record-arc" profile "data/$file" $record --slot 2 --arc 135 --rotate 30
            run "$tag/profile-$record-metric" profile "data/$file" $record --slot 3 --units metric
        done
        study_all "$tag/record-1" "$file" --record 1
        study_all "$tag/record-7" "$file" --record 7
        ;;
    *)
        tag=grid/$file
        run "$tag/grid" grid "data/$file"
        run "$tag/grid-json" grid "data/$file" --json
        run "$tag/check" check "data/$file"
        run "$tag/check-json" check "data/$file" --json
        for degrees in 0 90 135 270; do
            run "$tag/spin-$degrees" spin "data/$file" $degrees --out @OUT@/SPUN.DTM
        done
        run "$tag/spin-default" spin "data/$file" 45 --force
        for slot in 0 1 2 3 4 5; do
            run "$tag/profile-$slot" profile "data/$file" 0 --slot $slot
            run "$tag/profile-$slot-json" profile "data/$file" 0 --slot $slot --rotate 45 --json
        done
        run "$tag/profile-metric" profile "data/$file" 0 --slot 3 --units metric --json
        study_all "$tag" "$file"
        ;;
    esac
done

for f in "$LAYOUTS"/*; do
    file=$(basename "$f")
    tag=layout/$file
    for units in "" english metric; do
        unitargs=()
        [ -n "$units" ] && unitargs=(--units "$units")
        sub=$tag/${units:-recorded}
        run "$sub/analyze" analyze "layouts/$file" --data data "${unitargs[@]}"
        run "$sub/analyze-all" analyze "layouts/$file" --data data "${unitargs[@]}" --json \
            --grid-csv @OUT@/rates.csv --densogram-png @OUT@/densogram.png
        run "$sub/analyze-sc" analyze "layouts/$file" --data data "${unitargs[@]}" --sc 9 --json
        run "$sub/analyze-sc-large" analyze "layouts/$file" --data data "${unitargs[@]}" --sc 400
        run "$sub/analyze-xlsx" analyze "layouts/$file" --data data "${unitargs[@]}" --sc 9 --xlsx @OUT@/results.xlsx
        run "$sub/export" export "layouts/$file" --data data "${unitargs[@]}" --dxf @OUT@/layout.dxf
        run "$sub/export-svg" export "layouts/$file" --data data "${unitargs[@]}" --svg @OUT@/layout.svg
    done
    run "$tag/report" report "layouts/$file" --data data --out @OUT@
    run "$tag/report-all" report "layouts/$file" --data data --out @OUT@ --reports list,layout,grid,densogram \
        --heading "Field & test" --identify-heads --sc 16 --paper a4
    run "$tag/report-densogram" report "layouts/$file" --data data --out @OUT@ --reports densogram,grid --units metric
done

echo "$count commands, $(find "$OUT" -type f | wc -l) outputs in $OUT"
