# SPDX-License-Identifier: MIT
# Sourced by ./play and ./test: makes sure the Debian packages named are installed.
# As root it installs what is missing; otherwise it prints the one apt-get line needed and stops.

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]} ..." >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2 || {
        echo "apt-get could not install: ${missing[*]}" >&2
        exit 1
    }
}

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libmicrohttpd-dev)
TEST_PACKAGES=(libgtest-dev libvterm-dev faketime ncurses-term util-linux alsa-utils dpkg-dev lintian tmux
    # HTTP to the class server, plain and over TLS with a certificate made for the test.
    curl openssl
    # strace kills the drill at each step of a save, and holds one save while another runs.
    strace
    # The X terminals the games are played in on a virtual screen: keys through xdotool, screenshots
    # through ImageMagick's import; alacritty draws with Mesa's software GL.
    xvfb xdotool imagemagick fonts-dejavu-core xterm rxvt-unicode alacritty libegl1 libegl-mesa0 libgl1-mesa-dri)
# ./test --clang: clang++ with its own standard library, and GoogleTest's sources to build against it.
CLANG_PACKAGES=(clang libc++-14-dev libc++abi-14-dev googletest)
FUZZ_PACKAGES=(clang libclang-rt-dev)
# scripts/benchmark: the screen read back (pyte) and the Debian games it measures beside ours.
BENCHMARK_PACKAGES=(python3-pyte bsdgames greed)
# The web pages (./play web): Emscripten, and console-setup-linux for the PC's VGA font.
WEB_PACKAGES=(cmake ninja-build emscripten console-setup-linux)
# Their browser tests: Debian's chromium; puppeteer-core comes from npm (tests/web/package.json).
WEB_TEST_PACKAGES=(chromium)
