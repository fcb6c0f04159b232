#!/bin/sh
# Installs the Debian packages the build, the tests, the asset pack and the checks of .ci/run need. CI
# starts from a fresh machine with only what this installs, and installs without recommended packages,
# so every tool is named here: clang and its runtime for the fuzz targets and the sanitizers, clang-tidy
# and clang-format for the checks, xmllint and Tiled's command-line tools for the map checks, xdotool
# ImageMagick and libX11 (the plan player reads screen pixels through it) for the desktop tests, strace
# for the kill sweep of the stored data, prometheus for its promtool, which checks the ranking server's
# /metrics (its own service is not used), ccache for CI's compiles and iproute2 for the loopback of CI's
# own network namespace.
# Only packages that are missing are installed; nothing happens when all are present.
#   --web  also installs what the browser build needs, which `make test` does not: emscripten (with
#          node-acorn for optimised builds), Tcl and dpkg-dev to make the libraries from Debian's source
#          packages (scripts/web-deps.sh), and Chromium to run the page headless. They are kept off the
#          default path because emscripten and Chromium are large.
set -eu

PACKAGES="cmake g++ make pkg-config git
libgtest-dev libgmock-dev googletest libbenchmark-dev
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
libtinyxml2-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev zlib1g-dev
openjdk-17-jdk-headless
sox libsox-fmt-mp3 lame fonts-dejavu-core fonts-comic-neue fonts-freefont-ttf fonts-droid-fallback
xvfb xauth libx11-6 python3
libcpp-httplib-dev libhiredis-dev redis-server wrk prometheus
clang libclang-rt-14-dev clang-tidy clang-format
libxml2-utils tiled xdotool imagemagick strace
ccache iproute2"
WEB_PACKAGES="emscripten node-acorn tcl dpkg-dev chromium"

case "${1:-}" in
--web) PACKAGES="$PACKAGES $WEB_PACKAGES" ;;
"") ;;
*)
    echo "usage: $0 [--web]" >&2
    exit 2
    ;;
esac

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "setup: installing missing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
    echo "setup: using sudo for apt-get"
else
    echo "setup: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
echo "setup: packages installed"
