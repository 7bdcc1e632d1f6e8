#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need, skipping what is there.
# The Mesa EGL, GLES and software-driver packages give the offscreen GL context the
# rendering tests use on a machine without a display or GPU; desktop-file-utils, dpkg-dev and
# file check the desktop entry and build the Debian package (scripts/package.sh); Xvfb gives
# the window-close tests a real X server.
# Usage: scripts/install-deps.sh            (build, run and test)
#        scripts/install-deps.sh --authoring (also Blender, sox and lame, for regenerating the
#                                             3D assets and the sounds)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libstb-dev libspng-dev libturbojpeg0-dev libtinygltf-dev libglm-dev
  libsdl2-dev libsdl2-mixer-dev libx11-dev libepoxy-dev libfreetype-dev fonts-liberation2
  libegl1 libegl-mesa0 libgles2 libgl1 libgl1-mesa-dri
  libcurl4-openssl-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  desktop-file-utils dpkg-dev file xvfb
)
if [[ "${1:-}" == "--authoring" ]]; then
  packages+=(blender python3-numpy librsvg2-bin fonts-fork-awesome fonts-bebas-neue fonts-lato sox lame)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

sudo=()
if [[ "$(id -u)" != "0" ]]; then
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
