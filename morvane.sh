#!/usr/bin/env bash
# Set-up, build and start Morvane, or build it and run every test.
#   bash morvane.sh run    install what is missing, build, install into $MORVANE_HOME and start
#   bash morvane.sh test   install what is missing, build and run every test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${MORVANE_BUILD:-$here/build}"
home="${MORVANE_HOME:-$HOME/Morvane}"

packages=(build-essential cmake ninja-build qt6-base-dev qt6-multimedia-dev gstreamer1.0-plugins-good qt6-translations-l10n
          libgl-dev libfontconfig-dev libxcb1-dev libxxhash-dev libacl1-dev fonts-dejavu-core lame)
# Only the tests need these: an X server and a hand for the end-to-end runs, the PDF and
# spreadsheet readers that check what the program wrote.
test_packages=(xvfb xauth xdotool poppler-utils libreoffice-calc-nogui)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build_all() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$home"
    cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    build_all
    cmake --install "$build"
    exec "$home/morvane"
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build_all
    cd "$build"
    ctest --output-on-failure -j"$(nproc)" --timeout 300
    ;;
*)
    echo "usage: bash morvane.sh run|test" >&2
    exit 2
    ;;
esac
