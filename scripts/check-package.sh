#!/usr/bin/env bash
# Checks the Debian package made by `make package`: unpacks it into a clean
# directory tree, shows its dependencies, and runs the programs from there as an
# installed program runs (settings and data in the user's folders).
# Usage: check-package.sh [BUILD-DIR]
set -euo pipefail
build=${1:-build}
deb=$(ls -t "$build"/ledgerine_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no ledgerine_*.deb in $build: run make package" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== $deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# dpkg-shlibdeps found the libraries the programs link.
for lib in libqt6widgets6 libqt6core6 libsqlcipher libsodium; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib"
done

dpkg-deb -x "$deb" "$work/root"
bin=$work/root/usr/bin
for f in usr/bin/ledgerine usr/bin/ledgerine-cli usr/share/applications/ledgerine.desktop \
         usr/share/metainfo/ledgerine.metainfo.xml usr/share/ledgerine/help/index.html \
         usr/share/man/man1/ledgerine.1.gz; do
  [ -e "$work/root/$f" ] || fail "missing /$f"
done

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY
"$bin/ledgerine-cli" --version
"$bin/ledgerine" --version
"$bin/ledgerine-cli" init
[ -f "$XDG_DATA_HOME/ledgerine/ledgerine.dat" ] || fail "no database in \$XDG_DATA_HOME/ledgerine"
"$bin/ledgerine-cli" user add Ann >/dev/null
"$bin/ledgerine-cli" --user Ann file add Checking --begin 100 >/dev/null
"$bin/ledgerine-cli" --user Ann totals --file Checking
echo "package checked"
