#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs need;
# with --tests also those that only the tests need, with --package those
# that make the Debian package, with --fuzz those of the fuzz target. Does
# nothing when all are present; prints the command when not run as root.
set -euo pipefail

PACKAGES=(
    cmake make g++ pkg-config
    qt6-base-dev libqt6opengl6-dev libx11-dev
    libcoin-dev libsimage-dev qt6-image-formats-plugins
    duktape-dev
    zlib1g-dev libbz2-dev
    libboost-dev
    libegl-dev libegl-mesa0 libxext-dev
    xvfb xauth libgl1-mesa-dri
    fonts-dejavu-core fonts-droid-fallback
    perl
)
# The tests, the benchmark programs' peers and the checks of the installed
# desktop files.
TEST_PACKAGES=(
    libgtest-dev libbenchmark-dev
    libcpp-httplib-dev
    view3dscene
    xdotool
    desktop-file-utils appstream
)
# The fuzz target is built with clang and its libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# dpkg-shlibdeps finds the package's library dependencies.
PACKAGE_PACKAGES=(dpkg-dev)

wanted=("${PACKAGES[@]}")
case "${1:-}" in
    --tests) wanted+=("${TEST_PACKAGES[@]}") ;;
    --package) wanted+=("${PACKAGE_PACKAGES[@]}") ;;
    --fuzz) wanted+=("${FUZZ_PACKAGES[@]}") ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}"
    echo "Run as root:  apt-get update && ${cmd[*]}"
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
"${cmd[@]}"
