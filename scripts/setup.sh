#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs (Debian), configures and builds.
# Called by scripts/run and scripts/test; safe to run again.
#   ZELK7M_BUILD_DIR   the build folder (default: build)
#   ZELK7M_CMAKE_ARGS  extra configure arguments
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(qt6-base-dev qt6-serialport-dev libgtest-dev libbenchmark-dev cmake ninja-build g++
          fonts-wqy-microhei poppler-utils qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${ZELK7M_BUILD_DIR:-build}
build_type=${ZELK7M_BUILD_TYPE:-RelWithDebInfo}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
read -r -a extra <<<"${ZELK7M_CMAKE_ARGS:-}"
# A compiler cache, when the machine has one, makes rebuilds in other build
# folders and checkouts cheap; the build is the same without it.
if command -v ccache >/dev/null 2>&1; then
    extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DZELK7M_WERROR="$werror" \
      "${extra[@]}" >/dev/null
cmake --build "$build_dir" --parallel
