#!/usr/bin/env bash
# Shoots each screen in a portrait window (the start screen, the race, settings, pause, win and
# loss) and the win screen in a wide one, and checks each against the race with no screen up.
#   screens_screenshot_test.sh HOLDRUN SCREENS_SHOT_CHECK OUTPUT_DIR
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
    local name=$1 frames=$2
    shift 2
    xvfb-run -a -s "-screen 0 1920x1920x24" "$holdrun" --screenshot "$out/$name.png" --frames "$frames" "$@"
}
shoot race 330 --hold --show game
shoot start 60 --show start
shoot settings 90 --show settings
shoot pause 330 --hold --show pause
shoot win 330 --hold --show win
shoot lose 330 --hold --show lose
shoot win_landscape 330 --hold --show win --size 1280x720
"$check" "$out/race.png" "$out/start.png" "$out/settings.png" "$out/pause.png" "$out/win.png" --gold \
    "$out/lose.png" "$out/win_landscape.png" --gold
