#!/bin/sh
# Runs one of the viewer's tests under a virtual X display.
#
#   run_viewer_test.sh CASE VIEWER CHECK SOURCE_DIR OUTPUT_DIR
#
# CASE is one of
#   tour        replay the bundled tour; its final viewpoint must match the
#               one worked out by hand, and every screenshot must show the
#               scene (centred on those taken right after View All)
#   model       open the small committed model; its box must be read right,
#               the home picture must show it centred with a margin, and
#               its outline antialiased
#   unreadable  open each damaged model of models/broken, a directory and a
#               missing file: a batch run exits 1 with one line naming the
#               file; a window opens the default scene instead
#   far         the committed model and a copy moved to (5e6, 0, 5e6), seen the
#               same way: their screenshots must match
#   open        the commands of a dropped file and of F5: open goes to the
#               model's home view, reload keeps the view, failures end a
#               batch run
#   ui          screenshots with the controls (--ui) at two window widths: the
#               view stays mostly free and the tool bar wraps
#   record      replay a short session while recording it, then replay the
#               recording: both end in the same viewpoint; the options of
#               the transition time and the inertia are recorded
#
# Exit status 77 (skipped) when Xvfb is not installed.
set -eu

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb not found: test skipped"
    exit 77
fi

case_name=$1
viewer=$2
check=$3
source_dir=$4
out=$5

rm -rf "$out"
mkdir -p "$out"

# One virtual display for the whole case, on a display number the server
# picks itself (-displayfd), so that cases running at the same time never
# share or race for one; it goes when the script ends.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || :' EXIT
for _ in $(seq 200); do
    [ -s "$out/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$out/display" ]; then
    echo "Xvfb did not start:"
    cat "$out/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$out/display")"

# In sanitizer builds the leak check is off for the viewer itself: the
# system's GL driver keeps allocations that it frees only when unloaded, which
# the leak checker cannot tell from leaks. The checks of the output keep it.
run_viewer() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$viewer" --batch "$@"
}

case "$case_name" in
tour)
    run_viewer --replay "$source_dir/tour/tour.events" --screenshot-dir "$out" \
        --print-viewpoint >"$out/final.xml"
    "$check" viewpoint "$out/final.xml" "$source_dir/tour/expected-viewpoint.xml" 1e-6
    count=0
    for image in "$out"/*.png; do
        case "$image" in
        *view-all*) "$check" image "$image" --centred ;;
        *) "$check" image "$image" ;;
        esac
        count=$((count + 1))
    done
    expected=$(grep -c '^[0-9.]* screenshot ' "$source_dir/tour/tour.events")
    if [ "$count" -ne "$expected" ]; then
        echo "check failed: $count screenshots written, the tour takes $expected"
        exit 1
    fi
    ;;
model)
    run_viewer --info --screenshot "$out/model.png" "$source_dir/models/bracket.obj" >"$out/info.txt"
    "$check" box "$out/info.txt" 10 -2 5 14 2 7
    "$check" image "$out/model.png" --centred --framed
    # Without lighting the bracket is one colour: its outline shows the
    # multisampling.
    printf 'ztnav-events 1\n0 lighting none\n' >"$out/flat.events"
    run_viewer --replay "$out/flat.events" --screenshot "$out/flat.png" \
        "$source_dir/models/bracket.obj"
    "$check" image "$out/flat.png" --antialiased
    # A window reads the model after it opened, with its progress bar.
    printf 'ztnav-events 1\n0 quit\n' >"$out/quit.events"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$viewer" --replay "$out/quit.events" --info \
        "$source_dir/models/bracket.obj" >"$out/window.txt"
    "$check" box "$out/window.txt" 10 -2 5 14 2 7
    ;;
unreadable)
    # Every file of the folder of damaged models, the folder itself and a
    # missing file: a batch run ends with status 1 (never a crash, never 0)
    # and one line on standard error naming the file, and prints nothing.
    status=0
    for model in "$source_dir"/models/broken/* "$source_dir/models/broken" \
            "$source_dir/models/no-such-model.obj"; do
        rc=0
        run_viewer --info "$model" >"$out/info.txt" 2>"$out/error.txt" || rc=$?
        echo "$model: status $rc: $(cat "$out/error.txt")"
        lines=$(wc -l <"$out/error.txt")
        if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$out/info.txt" ] ||
                ! grep -q "cannot read $model: ." "$out/error.txt"; then
            echo "check failed: expected status 1 and one line naming $model and the reason"
            status=1
        fi
    done
    [ "$status" -eq 0 ] || exit 1
    # A window instead opens the default scene and says why; its replay
    # quits at once.
    printf 'ztnav-events 1\n0 quit\n' >"$out/quit.events"
    model="$source_dir/models/no-such-model.obj"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$viewer" --replay "$out/quit.events" --info \
        "$model" >"$out/info.txt" 2>"$out/error.txt"
    cat "$out/error.txt"
    if ! grep -q "cannot read $model: No such file.*opening the default scene" "$out/error.txt" ||
            ! grep -q '^scene default scene:' "$out/info.txt"; then
        echo "check failed: the window did not open the default scene instead of $model"
        exit 1
    fi
    ;;
far)
    # The bracket moved to (5e6, 0, 5e6) (whole coordinates, which single
    # precision holds there exactly, so that the file loses nothing): the
    # same views of it must give the same pictures as at the origin. A float
    # pipeline given the world's coordinates rounds them to half units
    # there, which shifts and bends the picture.
    awk '$1 == "v" { printf "v %d %s %d\n", $2 + 5000000, $3, $4 + 5000000; next } { print }' \
        "$source_dir/models/bracket.obj" >"$out/bracket-far.obj"
    mkdir -p "$out/near" "$out/far"
    run_viewer --replay "$source_dir/check/far-model.events" --screenshot-dir "$out/near" \
        --info "$source_dir/models/bracket.obj" >"$out/near.txt"
    run_viewer --replay "$source_dir/check/far-model.events" --screenshot-dir "$out/far" \
        --info "$out/bracket-far.obj" >"$out/far.txt"
    "$check" box "$out/far.txt" 5000010 -2 5000005 5000014 2 5000007
    count=0
    for image in "$out"/near/*.png; do
        "$check" compare "$image" "$out/far/$(basename "$image")" 0.002
        count=$((count + 1))
    done
    [ "$count" -eq 3 ] || { echo "check failed: $count screenshots, expected 3"; exit 1; }
    ;;
open)
    # A model opened from the window (a dropped file: the command open) goes
    # to its home view; a reload (F5) reads the file again and keeps the
    # view; either one failing keeps the scene and, in a batch run, ends it
    # with status 1 and the reason.
    model="$out/model.obj"
    cp "$source_dir/models/bracket.obj" "$model"
    printf 'ztnav-events 1\n0 size 640 480\n0 open %s\n0 screenshot opened\n' "$model" \
        >"$out/open.events"
    mkdir -p "$out/shots"
    run_viewer --replay "$out/open.events" --screenshot-dir "$out/shots" --info >"$out/open.txt"
    "$check" box "$out/open.txt" 10 -2 5 14 2 7
    "$check" image "$out/shots/opened.png" --centred --framed
    turn='ztnav-events 1\nframes 60\n0 size 640 480\n0 tool examine\n0 stroke 0 1 0.5 0.5 0.6 0.6 0.2 0.1\n'
    printf "$turn" >"$out/turn.events"
    printf "${turn}0.5 reload\n" >"$out/reload.events"
    run_viewer --replay "$out/turn.events" --print-viewpoint "$model" >"$out/turned.xml"
    run_viewer --replay "$out/reload.events" --print-viewpoint --info "$model" >"$out/reloaded.txt"
    "$check" box "$out/reloaded.txt" 10 -2 5 14 2 7
    grep -v '^scene ' "$out/reloaded.txt" >"$out/reloaded.xml"
    "$check" viewpoint "$out/reloaded.xml" "$out/turned.xml" 1e-12
    for pair in "0 open $out/missing.obj:cannot read $out/missing.obj: No such file" \
            "0 reload:the default scene is not read from a file"; do
        printf 'ztnav-events 1\n%s\n' "${pair%%:*}" >"$out/bad.events"
        rc=0
        run_viewer --replay "$out/bad.events" --info >"$out/bad.txt" 2>"$out/bad-error.txt" || rc=$?
        cat "$out/bad-error.txt"
        if [ "$rc" -ne 1 ] || ! grep -q "${pair#*:}" "$out/bad-error.txt"; then
            echo "check failed: \"${pair%%:*}\" must end the batch run with status 1 and the reason"
            exit 1
        fi
    done
    ;;
ui)
    # The controls over screenshots (--ui), as the demo takes them: at the
    # start they leave the view free (the panels collapsed to their titles),
    # and in a narrow window the tool bar wraps onto more rows (five at 640
    # pixels, three at 1024) instead of running off its edge.
    for size in 1024x768:0.2:40 640x480:0.37:85; do
        dims=${size%%:*}
        limits=${size#*:}
        run_viewer --size "$dims" --screenshot "$out/plain-$dims.png"
        run_viewer --size "$dims" --ui --screenshot "$out/ui-$dims.png"
        "$check" controls "$out/plain-$dims.png" "$out/ui-$dims.png" "${limits%%:*}" "${limits#*:}"
    done
    ;;
record)
    run_viewer --replay "$source_dir/check/record-replay.events" --record "$out/recorded.events" \
        --print-viewpoint >"$out/first.xml"
    if grep -q '^frames' "$out/recorded.events" || ! grep -q ' time$' "$out/recorded.events"; then
        echo "check failed: the recording must carry its time events, not a frame rate"
        exit 1
    fi
    run_viewer --replay "$out/recorded.events" --print-viewpoint >"$out/second.xml"
    "$check" viewpoint "$out/second.xml" "$out/first.xml" 1e-9
    # The command line's transition time and inertia reach the host as
    # commands, which the recording holds; a negative time is wrong usage.
    run_viewer --no-animation --inertia 0.5 --replay "$source_dir/check/record-replay.events" \
        --record "$out/options.events"
    if ! grep -q ' animation-duration 0$' "$out/options.events" ||
            ! grep -q ' inertia 0.5$' "$out/options.events"; then
        echo "check failed: --no-animation and --inertia 0.5 are not in the recording"
        exit 1
    fi
    rc=0
    run_viewer --inertia -1 --print-viewpoint >/dev/null 2>&1 || rc=$?
    [ "$rc" -eq 2 ] || { echo "check failed: --inertia -1 gave status $rc, not 2"; exit 1; }
    ;;
*)
    echo "unknown test case $case_name"
    exit 2
    ;;
esac
echo "passed"
