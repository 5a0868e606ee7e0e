#!/usr/bin/env bash
# Shoots the skin shop on the worn skin of a fresh install and on a locked skin, in a portrait
# window and the locked one in a wide window, and checks the cards, the padlock and the hint.
#   shop_screenshot_test.sh HOLDRUN SHOP_SHOT_CHECK OUTPUT_DIR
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
    xvfb-run -a -s "-screen 0 1920x1920x24" "$holdrun" --screenshot "$out/$name.png" --frames 40 --scene shop "$@"
}
shoot shop_worn
shoot shop_locked --skin "Pirate Skin"
shoot shop_locked_landscape --skin "Pirate Skin" --size 1280x720
"$check" "$out/shop_worn.png" worn
"$check" "$out/shop_locked.png" locked
"$check" "$out/shop_locked_landscape.png" locked
