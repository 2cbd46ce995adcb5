#!/bin/sh
# Makes docs/battle.png and docs/battle-en.png: a late battle (stage 14, a
# board of merged heroes) played by the program itself from a prepared store,
# in Korean and in English (the same seed plays the same battle).
#   docs/battle-screenshot.sh [path/to/townguard]   (default: what ./play builds)
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-"$here/../build/release/townguard"}
if [ ! -x "$game" ]; then
    echo "battle-screenshot.sh: no program at $game (./play --version builds it)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$here/.."

for lang in ko en; do
    data="$work/$lang"
    mkdir "$data"
    "$here/late-store.sh" "$game" "$data"
    script="$here/battle-screenshot.txt"
    if [ "$lang" = en ]; then
        script="$work/battle-en.txt"
        sed 's|docs/battle.png|docs/battle-en.png|' "$here/battle-screenshot.txt" >"$script"
    fi
    "$game" --headless --seed 7 --lang "$lang" --data-dir "$data" --script "$script"
done
