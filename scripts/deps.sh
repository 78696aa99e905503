#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
# As root it installs what is missing with apt-get; otherwise it prints the
# apt-get line to run and fails.
set -euo pipefail

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
          clang-14 clang-format libclang-rt-14-dev valgrind
          emscripten nlohmann-json3-dev
          libglfw3-dev libimgui-dev libassimp-dev libstb-dev libgl-dev libgl1-mesa-dri
          libembree-dev xvfb xauth doxygen)
for extra in "$@"; do packages+=("$extra"); done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "missing packages: ${missing[*]}" >&2
  echo "run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
