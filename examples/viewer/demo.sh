#!/usr/bin/env bash
# `make demo`: opens the viewer on the default scene where there is a
# display; where there is none, replays the bundled tour under a virtual
# display and writes its screenshots, controls included, to a folder whose
# path it prints.
#
#   demo.sh BUILD_DIR
set -u

build=${1:-build}
viewer=$build/examples/viewer/ztnav-viewer
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -x "$viewer" ]; then
    echo "demo: $viewer was not built; the configure step lists the missing packages" >&2
    exit 1
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$viewer"
    status=$?
    # 3: no window could be opened on that display.
    [ "$status" -ne 3 ] && exit "$status"
    echo "demo: the display cannot be used; replaying the tour without one" >&2
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "demo: there is no display, and xvfb-run (package xvfb) is not installed" >&2
    exit 1
fi
out=$(cd "$build" && pwd)/demo-tour
rm -rf "$out"
mkdir -p "$out"
echo "demo: no display; replaying the bundled tour of the default scene under a virtual display"
# The screenshots show the controls as the window does (--ui).
if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$viewer" --batch --ui --replay "$here/tour/tour.events" \
        --screenshot-dir "$out" --print-viewpoint >"$out/final-viewpoint.xml"; then
    echo "demo: the tour failed" >&2
    exit 1
fi
echo "demo: the tour's screenshots are in $out"
