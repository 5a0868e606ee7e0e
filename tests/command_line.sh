#!/usr/bin/env bash
# Both programs through their real command lines: help, strict numbers, flags per command, logs
# on standard error only, a TMPDIR that is no folder, and an installed copy finding its content.
set -uo pipefail
sim="$1"
window="$2"      # may be empty when the window is not built
build_dir="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect STATUS PROGRAM ARGS...: the exit status, and on a refusal a message with a usage line.
expect() {
    local want="$1"; shift
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || { fail "$* exited $got, expected $want"; cat "$work/err"; return; }
    if [ "$want" -eq 2 ]; then
        grep -q "^Usage: " "$work/err" || fail "$*: no usage line on standard error"
        [ -s "$work/out" ] && fail "$*: printed on standard output"
    fi
}

expect 0 "$sim" --help
grep -q "Subcommands:" "$work/out" || fail "--help shows no commands"
expect 0 "$sim" play --help
grep -q -- "--levels" "$work/out" || fail "play --help shows no --levels"
for bad in "--seed x" "--seed 5abc" "--seed -1" "--seed 4294967296" "--levels 1e9" "--levels 3x" \
           "--levels 99999999999" "--levels 0" "--levels" "--policy walk" "--sdk maybe" "--bogus"; do
    # shellcheck disable=SC2086
    expect 2 "$sim" play $bad
done
for bad in "--json" "--seed 3" "--levels 2" "--policy hold"; do
    # shellcheck disable=SC2086
    expect 2 "$sim" validate $bad
done
expect 2 "$sim"
expect 2 "$sim" fly

# Results alone on standard output; every log line on standard error.
"$sim" play --levels 2 --policy tap --seed 3 >"$work/out" 2>"$work/err" || fail "play failed"
[ "$(wc -l <"$work/out")" -eq 2 ] || { fail "expected two result lines:"; cat "$work/out"; }
grep -q '^\[' "$work/out" && fail "a log line on standard output: $(grep '^\[' "$work/out" | head -1)"
[ "$("$sim" play --levels 1 --seed 010)" = "$("$sim" play --levels 1 --seed 10)" ] ||
    fail "--seed 010 is not read as ten"

# A TMPDIR that names a file is reported, and the run goes on in /tmp.
touch "$work/file"
TMPDIR="$work/file" "$sim" play --levels 1 >"$work/out" 2>"$work/err" || { fail "TMPDIR as a file"; cat "$work/err"; }
grep -q "TMPDIR" "$work/err" || fail "TMPDIR as a file is not reported"

# A balance report: its files, the game's log lines in each career's own log and not on the
# terminal, and a report folder that is a file refused.
"$sim" balance --levels 1 --runs 1 --policy tap --out "$work/report" >"$work/out" 2>"$work/err" ||
    { fail "balance failed"; cat "$work/err"; }
for f in index.html levels.csv report.json winrate.png difficulty.png race_time.png raw/tap-0.jsonl; do
    [ -s "$work/report/$f" ] || fail "balance wrote no $f"
done
[ -f "$work/report/raw/tap-0.log" ] || fail "balance kept no log of its career"
grep -q '^\[' "$work/err" && fail "a game log line over the progress: $(grep '^\[' "$work/err" | head -1)"
"$sim" balance --levels 1 --runs 1 --policy tap --out "$work/file" >"$work/out" 2>"$work/err" &&
    fail "balance into a file succeeded"
grep -q "cannot make" "$work/err" || fail "balance into a file is not reported"

if [ -n "$window" ]; then
    expect 0 "$window" --help
    grep -q -- "--screenshot" "$work/out" || fail "holdrun --help shows no --screenshot"
    for bad in "--frames 3" "--screenshot x.png" "--screenshot x.png --frames 0" \
               "--screenshot x.png --frames 2x" "--size 10x10" "--size 540" "--size 540x960x2" "--bogus" \
               "--start-distance 5" "--track warmup --start-distance -1" "--track warmup --start-distance 1e2" \
               "--track warmup --start-distance 5." "--track warmup --start-distance 0x10" \
               "--track warmup --start-distance 6000" "--gallery --track warmup" "--gallery x" \
               "--gallery --start-distance -3" "--scene menu" "--scene" "--level 0" "--level 3x" "--level -2" \
               "--level 1000001" "--environment" "--environment Mars" "--environment 3"; do
        # shellcheck disable=SC2086
        expect 2 "$window" $bad
    done
fi

# A track the content does not hold, or a start past its finish: named, before any window opens.
if [ -n "$window" ]; then
    timeout 60 "$window" --track nowhere >/dev/null 2>"$work/err"
    [ $? -eq 1 ] || fail "holdrun --track nowhere did not stop"
    grep -q "no such track; the tracks are warmup" "$work/err" || { fail "--track nowhere names no tracks"; cat "$work/err"; }
    timeout 60 "$window" --track warmup --start-distance 4999 >/dev/null 2>"$work/err"
    [ $? -eq 1 ] || fail "holdrun --start-distance past the finish did not stop"
    grep -q "past the finish of" "$work/err" || { fail "--start-distance past the finish gave no reason"; cat "$work/err"; }
    # The gallery is a track like any other: a start past its finish is refused the same way.
    timeout 60 "$window" --gallery --start-distance 4999 >/dev/null 2>"$work/err"
    [ $? -eq 1 ] || fail "holdrun --gallery --start-distance past its finish did not stop"
    grep -q "past the finish of Gallery" "$work/err" || { fail "--gallery past its finish gave no reason"; cat "$work/err"; }
fi

# Content without a loadable track: both programs say so and stop, before any window opens.
mkdir -p "$work/empty/tracks/tracks.json" "$work/empty/i18n"
for program in "$sim play" "$window"; do
    [ "$program" = "" ] && continue
    # shellcheck disable=SC2086
    timeout 60 $program --content "$work/empty" >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$program with no loadable track exited $status, expected 1"
    grep -q "nothing to play" "$work/err" || fail "$program with no loadable track gave no reason"
done

# Installed under a prefix and run from elsewhere, the programs find the installed content.
if cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    (cd "$work" && env -u HOLDRUN_CONTENT_DIR "$work/prefix/bin/holdrun-sim" validate >"$work/out" 2>&1) ||
        { fail "the installed simulator finds no valid content"; cat "$work/out"; }
    grep -q "content OK: $work/prefix/share/holdrun/content" "$work/out" ||
        { fail "the installed simulator did not use the installed content"; cat "$work/out"; }
    (cd "$work" && env -u HOLDRUN_CONTENT_DIR "$work/prefix/bin/holdrun-sim" play --levels 1 >/dev/null 2>&1) ||
        fail "the installed simulator cannot play"
else
    fail "cmake --install failed"; cat "$work/install.log"
fi

exit $failed
