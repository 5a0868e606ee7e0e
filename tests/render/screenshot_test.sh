#!/usr/bin/env bash
# Plays the first level in a virtual display, holding the pointer, and checks the first frame of
# the level and the frame 240 frames later (the intro and two seconds of the race), and the first
# frame again with the developer panel open. Then the start screen after the intro (nobody
# touches) and the race, on a phone's portrait and landscape screens: the runners are in frame.
# Last, the finish run: the climb up the staircase and the podium with its trophy.
#   screenshot_test.sh HOLDRUN SCREENSHOT_CHECK OUTPUT_DIR
set -euo pipefail
holdrun=$1
check=$2
out=$3
mkdir -p "$out"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing (scripts/setup installs it)"
    exit 1
fi
# The GL and display libraries keep allocations to the end of the process; they are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
shoot() {
    xvfb-run -a -s "-screen 0 2000x2000x24" "$holdrun" --screenshot "$out/$1" --frames "$2" "${@:3}"
}
shoot first.png 1 --hold
shoot later.png 240 --hold
shoot panel.png 1 --hold --dev-panel
"$check" "$out/first.png" "$out/later.png" "$out/panel.png"
shoot start_portrait.png 300 --size 1080x1920
shoot start_landscape.png 300 --size 1920x1080
shoot race_portrait.png 240 --hold --size 1080x1920
shoot race_landscape.png 240 --hold --size 1920x1080
"$check" --framed "$out/start_portrait.png" "$out/start_landscape.png" "$out/race_portrait.png" \
    "$out/race_landscape.png"

# The finish run: up the staircase, then the podium and its trophy ahead.
shoot stairs_climb.png 600 --hold --size 1080x1920 --track meadow_run --start-distance 150
shoot podium_trophy.png 790 --hold --size 1080x1920 --track meadow_run --start-distance 150
"$check" --finish "$out/stairs_climb.png" "$out/podium_trophy.png"
