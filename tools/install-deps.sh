#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Does nothing when all are present; prints the command when not run as root.
#   tools/install-deps.sh [fuzz]   fuzz: also what the fuzz target needs
set -euo pipefail

PACKAGES=(
    cmake make g++ pkg-config
    qt6-base-dev libqt6opengl6-dev libx11-dev
    libcoin-dev libsimage-dev
    zlib1g-dev libbz2-dev
    libcpp-httplib-dev
    libgtest-dev libbenchmark-dev
    libegl-dev libegl-mesa0 libxext-dev
    xvfb xauth libgl1-mesa-dri
    fonts-dejavu-core
    perl
    view3dscene
)
if [ "${1:-}" = fuzz ]; then
    PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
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
