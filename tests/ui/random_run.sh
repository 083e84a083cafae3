#!/usr/bin/env bash
# A seeded random key and mouse run of the window (velmora_random_run) that
# must lose nothing: the window works on a copy of the samples, with precious
# files beside that copy and in HOME, all hashed before and after. It fails on
# a crash, a sanitizer report, a hang of more than 10 s, or any file changed,
# added or removed that no visible Save of the run chose.
#
# The run cannot reach anything else: it runs in a private mount namespace in
# which every other mount is read-only (unshare -m as root, unshare -rm as an
# ordinary user where user namespaces are allowed); where there is neither, it
# is skipped (exit 77) rather than let loose on the machine.
#
# usage: random_run.sh BUILD_DIR [SECONDS [SEED]]
#   SECONDS defaults to 60, SEED to $VELMORA_RANDOM_SEED or 1. The run's
#   folder is $VELMORA_RANDOM_RUN_DIR or BUILD_DIR/random-run (kept
#   afterwards: actions.log says what was done, findings.txt what went
#   wrong); runs in folders of their own can run side by side.
set -uo pipefail

build=$(cd "${1:?usage: random_run.sh BUILD_DIR [SECONDS [SEED]]}" && pwd)
seconds=${2:-60}
seed=${3:-${VELMORA_RANDOM_SEED:-1}}
run=$(realpath -m "${VELMORA_RANDOM_RUN_DIR:-$build/random-run}")
driver=$build/tests/velmora_random_run

# ---- Inside the namespace: everything but the run's folder read-only ----------
if [ "${VELMORA_RANDOM_RUN_INSIDE:-}" = 1 ]; then
    mount --make-rprivate / 2>/dev/null
    mount --bind "$run" "$run" || { echo "random run: cannot bind $run"; exit 77; }
    # Mount points as the kernel lists them (blanks written as \040).
    while read -r _ _ _ _ point options _; do
        point=$(printf '%b' "$point")
        [ "$point" = "$run" ] && continue
        case ",$options," in *,ro,*) continue ;; esac
        if ! mount -o remount,bind,ro "$point" 2>/dev/null; then
            echo "random run: SKIPPED, $point cannot be made read-only here"
            exit 77
        fi
    done < /proc/self/mountinfo
    probe=$build/.random-run-probe
    if touch "$probe" 2>/dev/null; then
        rm -f "$probe"
        echo "random run: FAILED, the build folder is still writable inside the namespace"
        exit 1
    fi
    export HOME=$run/home XDG_CONFIG_HOME=$run/home/.config XDG_DATA_HOME=$run/home/.local/share \
        XDG_CACHE_HOME=$run/home/.cache XDG_RUNTIME_DIR=$run/runtime TMPDIR=$run/tmp \
        QT_QPA_PLATFORM=offscreen CUPS_SERVER=$run/no-print-system
    # An abort (the hang watchdog's) prints the stack under the sanitizers.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_abort=1
    cd "$run/home" || exit 1
    # VELMORA_RANDOM_RUN_WRAPPER="gdb -batch -ex run -ex bt --args" shows where a crash happened.
    exec ${VELMORA_RANDOM_RUN_WRAPPER:-} "$driver" --run "$run" --build "$build" --seconds "$seconds" --seed "$seed"
fi

# ---- Outside: the folders, the hashes, the namespace, the comparison ---------
[ -x "$driver" ] || { echo "random run: $driver is not built"; exit 1; }
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
    isolate=(unshare -m)
elif unshare -rm true 2>/dev/null; then
    isolate=(unshare -rm)
else
    echo "random run: SKIPPED, no private mount namespace here (unshare -m needs root, unshare -rm user" \
         "namespaces): without one the run could reach every file of this user"
    exit 77
fi

rm -rf "$run"
home=$run/home
userdata=$home/.local/share/velmora
mkdir -p "$run/install" "$run/tmp" "$run/runtime" "$home/.config" "$home/Documents" "$userdata/precious"
chmod 700 "$run/runtime"
cp -r "$build/bundled-samples" "$run/install/samples"
# The user's copy of the samples, made as the first start makes it: the data directory.
cp -r "$build/bundled-samples" "$userdata/samples"
# Precious files: beside the samples and in HOME, of every kind the program reads.
samples=$build/bundled-samples
cp "$samples/SAMPLE.LYT" "$userdata/precious/PLAN.LYT"
cp "$samples/FULL1.DT1" "$samples/SAMPLE.PRF" "$userdata/precious/"
cp "$samples/SAMPLE.LYT" "$home/field.lyt"
cp "$samples/SAMPLE.LYT" "$samples/TURN270.DTA" "$home/Documents/"
printf 'Notes on the north field.\r\n' > "$home/Documents/notes.txt"
printf '%s\n' "Kept by the user." > "$home/readme.txt"

# Every file of the run but the caches and the run's own records.
hashes() {
    (cd "$run" && find install home -path home/.cache -prune -o -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
hashes > "$run/before.txt"

echo "random run: seed $seed, $seconds s, isolated by ${isolate[*]}"
VELMORA_RANDOM_RUN_INSIDE=1 "${isolate[@]}" bash "$0" "$build" "$seconds" "$seed" 2>&1 | tee "$run/output.txt" |
    grep -v '^QStandardPaths\|^This plugin does not support\|OpenType support missing'
status=${PIPESTATUS[0]}
[ "$status" = 77 ] && exit 77

hashes > "$run/after.txt"

# What may have changed: the program's own settings, the toolkit's state, and
# what a visible Save chose.
allowed() {
    local file=$run/$1
    case $file in
        */VELMORA.INI | "$home/.config/velmora/"* | "$home/.config/QtProject.conf") return 0 ;;
    esac
    local pattern
    while IFS= read -r pattern; do
        # shellcheck disable=SC2053 # a shell pattern, on purpose
        [[ $file == $pattern ]] && return 0
    done < "$run/allowed.txt"
    return 1
}
: > "$run/findings.txt"
while read -r change; do
    file=${change#* }
    allowed "$file" || echo "not saved by the run, yet $change" >> "$run/findings.txt"
done < <(awk 'FNR == NR { before[substr($0, 67)] = substr($0, 1, 64); next }
              { after[substr($0, 67)] = substr($0, 1, 64) }
              END {
                  for (f in before)
                      if (!(f in after)) print "removed " f; else if (before[f] != after[f]) print "changed " f
                  for (f in after)
                      if (!(f in before)) print "added " f
              }' "$run/before.txt" "$run/after.txt" | sort)

if grep -q 'ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer' "$run/output.txt"; then
    echo "random run: FAILED, a sanitizer report (in $run/output.txt)"
    status=1
fi
if [ -s "$run/findings.txt" ]; then
    echo "random run: FAILED, files changed that no visible Save chose:"
    sed 's/^/  /' "$run/findings.txt"
    status=1
fi
if [ "$status" != 0 ]; then
    echo "random run: FAILED (exit $status); the actions: $run/actions.log"
    exit 1
fi
echo "random run: passed, nothing lost"
