#!/bin/sh
# `make viewer-memory`: the viewer's time and peak resident memory for a
# large STL (PARTS parts of 8000 triangles; 600 make 4.8 million), read in
# a batch run under a virtual display that takes one screenshot. Fails when
# the peak exceeds LIMIT_MB (default 1536, the goal of 1.5 GB).
#
#   measure_memory.sh BUILD_DIR [PARTS] [LIMIT_MB]
set -eu

build=$1
parts=${2:-600}
limit=${3:-1536}
bin=$build/examples/viewer
out=$build/viewer-memory
mkdir -p "$out"
for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null 2>&1 || { echo "viewer-memory: $tool is missing" >&2; exit 1; }
done

"$bin/viewer_make_stl" "$out/grid.stl" "$parts"
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -v -o "$out/time.txt" \
    "$bin/ztnav-viewer" --batch --info --screenshot "$out/grid.png" "$out/grid.stl"
seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time.txt")
peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time.txt")
echo "viewer-memory: $parts parts: $seconds elapsed, peak resident $((peak / 1024)) MB (limit $limit MB)"
rm -f "$out/grid.stl"
[ $((peak / 1024)) -le "$limit" ]
