#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs
# from it: the files in their places, the menu entry, MIME types and AppStream
# description valid, the manual pages readable, and the installed programs
# running from there with settings and data in the user's folders.
# Usage: check-install.sh BUILD-DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/ledgerine bin/ledgerine-cli share/ledgerine/help/index.html \
         share/applications/ledgerine.desktop share/mime/packages/ledgerine.xml \
         share/metainfo/ledgerine.metainfo.xml share/icons/hicolor/scalable/apps/ledgerine.svg \
         share/man/man1/ledgerine.1.gz share/man/man1/ledgerine-cli.1.gz; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for s in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/ledgerine.png
  file "$png" | grep -q "PNG image data, $s x $s" || fail "icon $s x $s: $(file "$png")"
done

desktop-file-validate "$prefix/share/applications/ledgerine.desktop"
appstream-util validate-relax --nonet "$prefix/share/metainfo/ledgerine.metainfo.xml" >/dev/null
grep -q "release version=\"$version\"" "$prefix/share/metainfo/ledgerine.metainfo.xml" ||
  fail "AppStream release is not $version"
# The MIME database accepts our types and maps every imported file to one the
# menu entry offers.
# (It notes that a temporary prefix is outside the search path: that is no fault.)
mime_out=$(XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime" 2>&1) ||
  fail "MIME package rejected: $mime_out"
[ -z "$mime_out" ] || fail "MIME package: $mime_out"
offered=$(sed -n 's/^MimeType=//p' "$prefix/share/applications/ledgerine.desktop")
for ext in ofx qfx ofc lr3 lrk; do
  type=$(awk -F: -v g="*.$ext" '$2 == g { print $1 }' "$prefix/share/mime/globs")
  [ -n "$type" ] && [[ ";$offered" == *";$type;"* ]] || fail ".$ext maps to '$type'"
done
for page in ledgerine ledgerine-cli; do
  warnings=$(gzip -dc "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# The installed programs: --version without a display, and a first database
# that lands in the user's data folder, not beside the program.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY WAYLAND_DISPLAY
[ "$("$prefix/bin/ledgerine-cli" --version)" = "ledgerine-cli $version" ] || fail "cli --version"
[ "$("$prefix/bin/ledgerine" --version)" = "ledgerine $version" ] || fail "ledgerine --version"
"$prefix/bin/ledgerine" --help | grep -q "^Usage: ledgerine" || fail "ledgerine --help"
"$prefix/bin/ledgerine-cli" --help | grep -q "^usage: ledgerine-cli" || fail "cli --help"
"$prefix/bin/ledgerine-cli" init >/dev/null
[ -f "$XDG_DATA_HOME/ledgerine/ledgerine.dat" ] || fail "no database in \$XDG_DATA_HOME/ledgerine"
[ -d "$XDG_CONFIG_HOME/ledgerine" ] || fail "no settings folder in \$XDG_CONFIG_HOME/ledgerine"
[ -z "$(ls "$prefix/bin" | grep -v '^ledgerine\(-cli\)\?$')" ] || fail "files written beside the program"
echo "installed and checked in $prefix"
