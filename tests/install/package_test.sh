#!/usr/bin/env bash
# The Debian package that `make package` builds, made into a temporary folder
# and checked without installing it: its files are the install's, its
# dependencies come from dpkg-shlibdeps, and the programs unpacked from it run.
# usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
debs=("$work"/out/velmora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single velmora_*.deb in $(ls "$work/out")"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "package name"

# The same files as an install under /usr.
DESTDIR=$work/dest cmake --install "$build_dir" --prefix /usr >/dev/null
diff <(cd "$work/dest" && find . -type f | sort) \
     <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) ||
  fail "the package's files differ from the install's (< install, > package)"

dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -qx './usr/share/doc/velmora/guide/index.html' ||
  fail "the package has no user guide"

# Dependencies found by dpkg-shlibdeps, and the fonts named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libc6 fonts-dejavu-core; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Unpacked, the programs run from where they lie and find their data.
dpkg -x "$deb" "$work/root"
out=$("$work/root/usr/bin/velmora-cli" analyze "$work/root/usr/share/velmora/samples/SAMPLE.LYT")
[ "$out" = "$("$build_dir/cli/velmora-cli" analyze "$source_dir/samples/data/SAMPLE.LYT")" ] ||
  fail "unpacked velmora-cli analyze: $out"
"$work/root/usr/bin/velmora" --version | grep -qx "velmora $(dpkg-deb -f "$deb" Version)" ||
  fail "velmora --version and the package version differ"
echo "package checked: $(basename "$deb")"
