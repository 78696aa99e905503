#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then the npm
# packages of the browser tests (tests/browser/package-lock.json).
# As root it installs what is missing with apt-get; otherwise it prints the
# apt-get line to run and fails.
set -euo pipefail

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
          clang-14 clang-format libclang-rt-14-dev valgrind
          emscripten nlohmann-json3-dev
          libglfw3-dev libimgui-dev libassimp-dev libstb-dev libgl-dev libgl1-mesa-dri
          libembree-dev xvfb xauth doxygen nodejs chromium)
# npm comes with some builds of nodejs and as a package of its own with others.
command -v npm >/dev/null || packages+=(npm)
for extra in "$@"; do packages+=("$extra"); done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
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
fi

# The npm packages of the browser tests and the browser bench, exactly as
# tests/browser's lock file lists them; installed again only when the lock
# file changed.
browser="$(cd "$(dirname "$0")/.." && pwd)/tests/browser"
if ! cmp -s "$browser/package-lock.json" "$browser/node_modules/.installed-lock.json"; then
  echo "installing the npm packages of tests/browser"
  (cd "$browser" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$browser/package-lock.json" "$browser/node_modules/.installed-lock.json"
fi
