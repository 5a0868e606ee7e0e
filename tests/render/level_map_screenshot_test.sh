#!/usr/bin/env bash
# Shoots the level map at level 7 in a portrait window and in a wide one, and at a fresh install,
# and checks the waiting card, its neighbours and the locks on each.
#   level_map_screenshot_test.sh HOLDRUN LEVEL_MAP_SHOT_CHECK OUTPUT_DIR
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
    local name=$1
    shift
    xvfb-run -a -s "-screen 0 1920x1920x24" "$holdrun" --screenshot "$out/$name.png" --frames 30 --scene map "$@"
}
shoot map_fresh
shoot map_level7 --level 7
shoot map_level7_landscape --level 7 --size 1280x720
"$check" "$out/map_fresh.png" 1 1
"$check" "$out/map_level7.png" 7 7
"$check" "$out/map_level7_landscape.png" 7 7
