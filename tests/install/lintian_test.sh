#!/usr/bin/env bash
# The Debian package as Debian's own checks see it: lintian (every tag, the
# pedantic ones too) finds nothing but what packaging/lintian-overrides
# explains, hardening-check finds the flags dpkg-buildflags gives in both
# programs, and the package carries its licence, changelog and README.
# Run on an optimised build only: that is the one `make package` packs.
# usage: lintian_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work"/out/velmora_*.deb)
[ -f "$deb" ] || fail "no velmora_*.deb in $(ls "$work/out")"

# Overridden tags are not shown; anything else is a finding, information
# included (an override no longer needed is one: unused-override).
lintian -I -E --pedantic "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
grep -qE '^[A-Z]: ' "$work/lintian.txt" && fail "lintian:
$(cat "$work/lintian.txt")"
grep -v 'running with root privileges is not recommended' "$work/lintian.err" | grep -q . &&
  fail "lintian failed: $(cat "$work/lintian.err")"

listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for doc in copyright changelog.gz README.md; do
  grep -qx "./usr/share/doc/velmora/$doc" <<<"$listing" || fail "the package has no /usr/share/doc/velmora/$doc"
done
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Velmora developers <maintainers@velmora.org>" ] || fail "Maintainer"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "a Homepage that does not exist"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE '^\./(preinst|postinst|prerm|postrm)$' &&
  fail "maintainer scripts: $(dpkg-deb --ctrl-tarfile "$deb" | tar -t | tr '\n' ' ')"

# Debian 12's C start-up files carry no control-flow protection, and its
# dpkg-buildflags does not ask for any: that line is not checked.
dpkg -x "$deb" "$work/root"
for program in velmora velmora-cli; do
  hardening-check --nocfprotection "$work/root/usr/bin/$program" >"$work/hardening.txt" ||
    fail "hardening-check: $(cat "$work/hardening.txt")"
done
echo "lintian and hardening-check: $(basename "$deb") clean"
