#!/usr/bin/env bash
# Lays out the source of the XML library the utility kit reads and writes
# its documents with (pugixml), for builds that cannot link the system's
# copy: the WebAssembly build compiles it with the rest. The source is
# Debian's own package of the version the system has (apt-get source, with
# a package list of its own in the target folder, so that the system's apt
# configuration is left as it is).
#
#   scripts/pugixml-source.sh DIR   ->  DIR/pugixml-<version>/src/pugixml.cpp
#
# Prints the source folder. Does nothing but print it when it is there.
set -euo pipefail

dir=${1:?usage: pugixml-source.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

existing=$(ls -d "$dir"/pugixml-*/src 2>/dev/null | head -n 1 || true)
if [ -n "$existing" ] && [ -f "$existing/pugixml.cpp" ]; then
  dirname "$existing"
  exit 0
fi

# The suite of the system's own sources, so that the source matches the
# headers and library the native build uses.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
uri=$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
      grep -v security | head -n 1 | awk '{print $2}' || true)
uri=${uri:-http://deb.debian.org/debian}

apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial"
cat > "$apt_dir/sources.list" <<SOURCES
deb-src $uri $suite main
SOURCES
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -qq)
# As root apt would hand the download to its own user, who cannot write
# into the build tree; the files are fetched as the caller instead.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
mkdir -p "$apt_dir/cache/archives/partial"
apt-get "${apt_opts[@]}" update >&2
(cd "$dir" && apt-get "${apt_opts[@]}" source --download-only pugixml >&2)

orig=$(ls "$dir"/pugixml_*.orig.tar.* | head -n 1)
tar -xf "$orig" -C "$dir"
src=$(ls -d "$dir"/pugixml-*/src | head -n 1)
[ -f "$src/pugixml.cpp" ] || { echo "pugixml-source.sh: no pugixml.cpp in $orig" >&2; exit 1; }
dirname "$src"
