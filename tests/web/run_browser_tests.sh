#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays both games' test pages in Debian's chromium, headless:
#   tests/web/run_browser_tests.sh WEB_BUILD_DIR                      the browser tests
#     (the screen comparison plays the terminal's side with TERMINAL_BUILD's terminal_screen)
#   tests/web/run_browser_tests.sh WEB_BUILD_DIR --first-screen [RUNS]  the time to the first screen
#   tests/web/run_browser_tests.sh WEB_BUILD_DIR --idle-work [SECONDS]  the work of pages at rest
#   tests/web/run_browser_tests.sh WEB_BUILD_DIR --key-echo [KEYS]      the drill with a small and a 50 MB file
# puppeteer-core is installed beside the build, at the version the lock file pins.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
site="$(cd "${1:?usage: run_browser_tests.sh WEB_BUILD_DIR [--first-screen [RUNS] | --idle-work [SECONDS] | --key-echo [KEYS]]}" && pwd)"
modules="$site/npm"

if [ ! -x /usr/bin/chromium ]; then
    echo "skipped: /usr/bin/chromium is missing (Debian package chromium)"
    exit 77
fi
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    mkdir -p "$modules"
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
export WEB_SITE="$site" NODE_PATH="$modules/node_modules"
if [ "${2:-}" = --first-screen ]; then
    exec node "$here/first_screen.js" "${3:-7}"
fi
if [ "${2:-}" = --idle-work ]; then
    exec node "$here/idle_work.js" "${3:-10}"
fi
if [ "${2:-}" = --key-echo ]; then
    exec node "$here/key_echo.js" "${3:-40}"
fi
# The terminal's side of the screen comparison, and the class server and terminal drill the pages
# share a class folder with, come from a g++ build of the tests.
export TERMINAL_BUILD="${TERMINAL_BUILD:-}"
export TERMINAL_SCREEN="${TERMINAL_SCREEN:-${TERMINAL_BUILD}/tests/web/terminal_screen}"
exec node --test --test-concurrency=1 --test-reporter=spec "$here/games.test.js" "$here/screens.test.js" \
    "$here/devices.test.js" "$here/keeping.test.js" "$here/class_server.test.js"
