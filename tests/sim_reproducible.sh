#!/usr/bin/env bash
# The simulator prints three levels, and the same seed prints the same lines, byte for byte.
set -euo pipefail
sim="$1"
a=$("$sim" play --levels 3 --policy hold --json --seed 5)
b=$("$sim" play --levels 3 --policy hold --json --seed 5)
[ "$(printf '%s\n' "$a" | wc -l)" -eq 3 ] || { echo "expected 3 lines:"; echo "$a"; exit 1; }
printf '%s\n' "$a" | grep -q '"result":"\(win\|lose\)"' || { echo "no result field:"; echo "$a"; exit 1; }
[ "$a" = "$b" ] || { echo "runs differ:"; diff <(echo "$a") <(echo "$b"); exit 1; }
echo "$a"
