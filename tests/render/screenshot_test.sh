#!/usr/bin/env bash
# Plays the first level in a virtual display, holding the pointer, and checks the first frame of
# the level and the frame 120 frames later, and the first frame again with the developer panel open.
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
    xvfb-run -a -s "-screen 0 1280x1024x24" "$holdrun" --screenshot "$out/$1" --frames "$2" --hold "${@:3}"
}
shoot first.png 1
shoot later.png 120
shoot panel.png 1 --dev-panel
"$check" "$out/first.png" "$out/later.png" "$out/panel.png"
