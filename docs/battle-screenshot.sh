#!/bin/sh
# Makes docs/battle.png: a late battle (stage 14, a board of merged heroes)
# played by the program itself from a prepared store.
#   docs/battle-screenshot.sh [path/to/townguard]   (default: what ./play builds)
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-"$here/../build/release/townguard"}
if [ ! -x "$game" ]; then
    echo "battle-screenshot.sh: no program at $game (./play --version builds it)" >&2
    exit 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$here/late-store.sh" "$game" "$data"

cd "$here/.."

"$game" --headless --seed 7 --data-dir "$data" --script "$here/battle-screenshot.txt"
