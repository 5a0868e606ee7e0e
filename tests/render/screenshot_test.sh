#!/usr/bin/env bash
# Plays the first level in a virtual display, holding the pointer, and checks the first frame of
# the level and the frame 240 frames later (the intro and two seconds of the race), and the first
# frame again with the developer panel open. Then the start screen after the intro (nobody
# touches) and the race, on a phone's portrait and landscape screens: the runners are in frame.
# Then the player on a rope and on a glider, the finish run (the climb up the staircase and the
# podium with its trophy), a swim, the jump tracks (a jump over a cushion and the tutorial's
# stop), and last a cut, the crawl after it and the regrowth.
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
"$check" --framed-menu "$out/start_portrait.png" "$out/start_landscape.png"
"$check" --framed "$out/race_portrait.png" "$out/race_landscape.png"

# The first track's opening blade, seen from just before it while the level waits for the touch, its
# bar across the road: drawn, where the same track without it shows bare road, and turning between
# two frames.
bare="$out/bare-content"
rm -rf "$bare"
cp -r "$(dirname "$0")/../../content" "$bare"
python3 - "$bare/tracks/meadow_run.json" <<'EOF'
import json, sys
track = json.load(open(sys.argv[1]))
for part in track["parts"]:
    for marker in part["markers"]:
        marker.pop("obstacle", None)
json.dump(track, open(sys.argv[1], "w"))
EOF
still() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$holdrun" --screenshot "$out/$1" --frames "$2" --track meadow_run --start-distance 22 "${@:3}"
}
still blade.png 322
still blade-later.png 332
still blade-bare.png 322 --content "$bare"
"$check" --obstacle "$out/blade.png" "$out/blade-later.png" "$out/blade-bare.png"

# The gallery opens with every kind built and shows the first of them.
shoot gallery.png 60 --hold --gallery --start-distance 10

# Hanging: the player on the rope and on a glider.
shoot rope.png 215 --hold --track river_bend --start-distance 218
shoot glider.png 200 --hold --track river_bend --start-distance 266
"$check" --hanging "$out/rope.png" "$out/glider.png"

# The finish run: up the staircase, then the podium and its trophy ahead.
shoot stairs_climb.png 560 --hold --size 1080x1920 --track meadow_run --start-distance 250
shoot podium_trophy.png 760 --hold --size 1080x1920 --track meadow_run --start-distance 250
"$check" --finish "$out/stairs_climb.png" "$out/podium_trophy.png"

# A swim: the river's pool, the player in it.
xvfb-run -a -s "-screen 0 1280x1024x24" "$holdrun" --screenshot "$out/swim.png" --frames 300 --hold \
    --track river_bend --start-distance 146
"$check" --swim "$out/swim.png"

# A jump track: the player running, then in mid-jump over the first cushion.
shoot jump_run.png 150 --hold --track pillow_pass --start-distance 12
shoot jump_over.png 186 --hold --track pillow_pass --start-distance 12
"$check" --jump "$out/jump_run.png" "$out/jump_over.png"

# The tutorial: running, then stopped at its first checkpoint with its hint, twice a second apart.
shoot tutorial_run.png 150 --hold --track hop_lane
shoot tutorial_stop.png 175 --hold --track hop_lane
shoot tutorial_stop_later.png 235 --hold --track hop_lane
"$check" --tutorial "$out/tutorial_run.png" "$out/tutorial_stop.png" "$out/tutorial_stop_later.png"

# A cut: the player held into the first track's opening blade, a moment after it went through,
# beside the same moment with blades that do not cut.
cut() {
    xvfb-run -a -s "-screen 0 720x1280x24" "$holdrun" --screenshot "$out/$1" --frames "$2" --hold \
        --track meadow_run --start-distance 22 --size 720x1280 "${@:3}"
}
cut cut.png 258
cut uncut.png 258 --no-cuts
"$check" --cut "$out/cut.png" "$out/uncut.png"
# The same cut later: the kept piece crawling as it grows back, then grown back, beside the
# runner that was never cut at that moment.
cut crawl.png 330
cut regrown.png 420
cut never_cut.png 420 --no-cuts
"$check" --regrowth "$out/crawl.png" "$out/regrown.png" "$out/never_cut.png"
