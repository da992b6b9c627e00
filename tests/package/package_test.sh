#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with the package preset, as the README's workflow does but in a
# temporary folder outside the source tree (the web pages come from the preset web's build in
# build/web, which it brings up to date), unpacks it and looks inside: both games and the class
# server in usr/games, stripped and running, their manual pages in section 6, the pages where the
# server finds them (and serving them), the copyright (MIT) and changelog, dependencies without
# libasound (only recommended), and no lintian error or warning where lintian is installed. It
# also installs the build with cmake --install, which keeps the symbols.
# Usage: package_test.sh SOURCE_DIRECTORY. Exit 77: skipped, with the reason printed.
set -euo pipefail
cd "$1"

for tool in dpkg-deb dpkg-shlibdeps emcc curl; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (Debian packages dpkg, dpkg-dev, emscripten and curl)"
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
for program in basehunt tablerun pcgames-server; do
    ! has_symbols "$unpacked/usr/games/$program" || fail "usr/games/$program in the package is not stripped"
    has_symbols "$build/installed/usr/games/$program" || fail "cmake --install stripped $program"
    [ -x "$unpacked/usr/games/$program" ] || fail "no usr/games/$program"
    gzip -t "$unpacked/usr/share/man/man6/$program.6.gz" || fail "no compressed usr/share/man/man6/$program.6.gz"
done
for game in basehunt tablerun; do
    "$unpacked/usr/games/$game" '?' | grep -q "${game^^}" || fail "$game '?' shows no help"
done

# The pages, where the server looks for them by default, without the test pages; and the server
# serving them and a class's tablerun.sta on 127.0.0.1.
site=usr/share/games/pcgames/web
for page in index.html basehunt.html tablerun.html basehunt.js tablerun.js vga16.js service-worker.js; do
    [ -s "$unpacked/$site/$page" ] || fail "no $site/$page"
done
[ ! -e "$unpacked/$site/test" ] || fail "the test pages are in the package"
"$unpacked/usr/games/pcgames-server" --help | grep -q "/$site" || fail "the server does not look for the pages in /$site"
class=$(mktemp -d)
"$unpacked/usr/games/pcgames-server" --site "$unpacked/$site" --folder "$class" --port 0 >"$class/said" 2>&1 &
server=$!
# The server is stopped below; a kill that finds it gone must not fail the test on the way out.
trap 'kill $server 2>/dev/null || true; rm -rf "$build" "$unpacked" "$class"' EXIT
for _ in $(seq 100); do
    grep -q 'http://' "$class/said" && break
    sleep 0.1
done
address=$(grep -o 'http://127.0.0.1:[0-9]*/' "$class/said") || fail "the server says no address: $(cat "$class/said")"
curl -sf "${address}tablerun.html" | grep -q tablerun || fail "the server does not serve tablerun.html"
[ "$(curl -s -o /dev/null -w '%{http_code}' "${address}class/tablerun.sta")" = 204 ] || fail "no class file answer"
kill $server
wait $server || fail "the server did not stop cleanly"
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
