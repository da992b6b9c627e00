#!/usr/bin/env bash
# Builds the Debian package the way the README says (cmake --workflow --preset package), unpacks it
# and looks inside: both games in usr/games and running, both manual pages in section 6, the
# copyright and changelog, dependencies without libasound (only recommended), and no lintian
# error or warning where lintian is installed.
# Usage: package_test.sh SOURCE_DIRECTORY. Exit 77: skipped, with the reason printed.
set -euo pipefail
cd "$1"

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (Debian packages dpkg and dpkg-dev)"
        exit 77
    fi
done

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cmake --workflow --preset package >/dev/null
package=$(ls build/package/pcgames_*.deb)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"

for game in basehunt tablerun; do
    [ -x "$unpacked/usr/games/$game" ] || fail "no usr/games/$game"
    gzip -t "$unpacked/usr/share/man/man6/$game.6.gz" || fail "no compressed usr/share/man/man6/$game.6.gz"
    "$unpacked/usr/games/$game" '?' | grep -q "${game^^}" || fail "$game '?' shows no help"
done
[ -f "$unpacked/usr/share/doc/pcgames/copyright" ] || fail "no copyright file"
gzip -t "$unpacked/usr/share/doc/pcgames/changelog.gz" || fail "no changelog"

depends=$(dpkg-deb -f "$package" Depends)
[ -n "$depends" ] || fail "no Depends line"
if grep -q libasound <<<"$depends"; then
    fail "libasound is a dependency: $depends"
fi
dpkg-deb -f "$package" Recommends | grep -q libasound2 || fail "libasound2 is not recommended"
dpkg-deb -f "$package" Suggests | grep -qw ncurses-term || fail "ncurses-term is not suggested"

if command -v lintian >/dev/null; then
    if ! report=$(lintian --fail-on error,warning "$package" 2>&1); then
        echo "$report" >&2
        fail "lintian reports errors or warnings"
    fi
else
    echo "lintian is missing: not run"
fi
echo "$package: $depends"
