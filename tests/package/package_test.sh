#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with the package preset, as the README's workflow does but in a
# temporary folder outside the source tree, unpacks it and looks inside: both games in usr/games,
# stripped and running, both manual pages in section 6, the copyright (MIT) and changelog,
# dependencies without libasound (only recommended), and no lintian error or warning where
# lintian is installed. It also installs the build with cmake --install, which keeps the symbols.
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

# The workflow's three steps: configure, build, package.
build=$(mktemp -d)
unpacked=$(mktemp -d)
trap 'rm -rf "$build" "$unpacked"' EXIT
cmake --preset package -B "$build" >/dev/null
cmake --build "$build" >/dev/null
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
package=$(ls "$build"/pcgames_*.deb)
dpkg-deb -x "$package" "$unpacked"

# Stripped in the package (no symbol table), and not by cmake --install.
has_symbols() {
    [[ "$(readelf -S "$1")" == *.symtab* ]]
}
DESTDIR="$build/installed" cmake --install "$build" >/dev/null
for game in basehunt tablerun; do
    ! has_symbols "$unpacked/usr/games/$game" || fail "usr/games/$game in the package is not stripped"
    has_symbols "$build/installed/usr/games/$game" || fail "cmake --install stripped $game"
done

for game in basehunt tablerun; do
    [ -x "$unpacked/usr/games/$game" ] || fail "no usr/games/$game"
    gzip -t "$unpacked/usr/share/man/man6/$game.6.gz" || fail "no compressed usr/share/man/man6/$game.6.gz"
    "$unpacked/usr/games/$game" '?' | grep -q "${game^^}" || fail "$game '?' shows no help"
done
grep -qx 'License: Expat' "$unpacked/usr/share/doc/pcgames/copyright" || fail "the copyright file names no Expat licence"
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
