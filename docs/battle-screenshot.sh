#!/bin/sh
# Makes docs/battle.png: a late battle (stage 14, a board of merged heroes)
# played by the program itself from a prepared store.
#   docs/battle-screenshot.sh [path/to/townguard]
set -e
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-"$here/../build/layout/townguard"}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$here/late-store.sh" "$game" "$data"

cd "$here/.."

"$game" --headless --seed 7 --data-dir "$data" --script "$here/battle-screenshot.txt"
