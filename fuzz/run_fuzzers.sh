#!/usr/bin/env bash
# Runs every file fuzzer at once for FUZZ_SECONDS seconds (60 by default):
#   fuzz/run_fuzzers.sh BUILD_DIR [TARGET...]
# Seeds come from velmora-fuzz-seeds (the bundled samples and small fixtures);
# what the fuzzers learn stays in BUILD_DIR/fuzz-run/corpus/<target>, what they
# find in BUILD_DIR/fuzz-run/artifacts/<target>. FUZZ_FORK=N runs N worker
# processes per target and keeps going after a finding (for long runs).
# Exit status 1 when anything was found.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: run_fuzzers.sh BUILD_DIR [TARGET...]}" && pwd)
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_grid library settings layout conf csv)
seconds=${FUZZ_SECONDS:-60}
fork=${FUZZ_FORK:-0}

# Longest inputs: a few times the largest real file of each kind.
declare -A max_len=([data_grid]=8192 [library]=2000 [settings]=4096 [layout]=16384 [conf]=4096 [csv]=16384)

work=$build/fuzz-run
rm -rf "$work/seeds"
"$build/fuzz/velmora-fuzz-seeds" "$work/seeds" "$root/samples/data" || exit 1

# The files the targets write go to a memory file system when there is one.
scratch=$(mktemp -d /dev/shm/velmora-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT

declare -A pid
for t in "${targets[@]}"; do
    mkdir -p "$work/corpus/$t" "$work/artifacts/$t"
    extra=()
    if [ "$fork" -gt 0 ]; then
        extra=(-fork="$fork" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    fi
    VELMORA_FUZZ_SCRATCH=$scratch QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
        "$build/fuzz/fuzz_$t" "$work/corpus/$t" "$work/seeds/$t" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${max_len[$t]}" -timeout=30 \
        -dict="$root/fuzz/dict/$t.dict" -artifact_prefix="$work/artifacts/$t/" -print_final_stats=1 "${extra[@]}" \
        >"$work/$t.log" 2>&1 &
    pid[$t]=$!
done

found=0
for t in "${targets[@]}"; do
    wait "${pid[$t]}"
    status=$?
    runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/$t.log" | grep -Eo '[0-9]+$' | tail -1)
    [ -n "$runs" ] || runs=$(grep -Eo '#[0-9]+' "$work/$t.log" | tail -1 | tr -d '#')
    artifacts=$(find "$work/artifacts/$t" -type f | wc -l)
    printf '%-10s %4ss  %10s runs  corpus %5s  findings %s  (exit %s)\n' "$t" "$seconds" "${runs:-?}" \
        "$(find "$work/corpus/$t" -type f | wc -l)" "$artifacts" "$status"
    if [ "$status" -ne 0 ] || [ "$artifacts" -ne 0 ]; then
        found=1
        echo "  log: $work/$t.log"
        find "$work/artifacts/$t" -type f | sed 's/^/  /'
    fi
done
exit $found
