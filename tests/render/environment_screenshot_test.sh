#!/usr/bin/env bash
# Shoots the same stretch of one track, waiting for the touch, in a watered environment and in a
# dry one, and checks what a player sees change: floor, water and sky.
#   environment_screenshot_test.sh HOLDRUN ENVIRONMENT_SHOT_CHECK OUTPUT_DIR
set -euo pipefail
holdrun=$1
check=$2
out=$3
mkdir -p "$out"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing (scripts/setup installs it)"
    exit 1
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
shoot() {
    xvfb-run -a -s "-screen 0 1280x1280x24" "$holdrun" --screenshot "$out/$1.png" --frames 300 \
        --track meadow_run --start-distance 22 --environment "$1"
}
shoot Glacier
shoot Desert
"$check" "$out/Glacier.png" "$out/Desert.png"
