#!/usr/bin/env bash
# tests/layering/game-includes-planted.sh ROOT: game-includes.sh fails on
# what it is there to catch. Each case copies the sources into a scratch
# tree, plants one fault and expects the check to refuse it; the unchanged
# copy must pass.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$root/tests/layering/game-includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

fresh() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$root/game" "$root/engine" "$scratch/tree/"
}

expect() {  # expect pass|fail NAME
  local want=$1 name=$2 got=pass
  bash "$check" "$scratch/tree" >/dev/null 2>&1 || got=fail
  if [ "$got" != "$want" ]; then
    echo "$name: the check gave $got, expected $want" >&2
    status=1
  fi
}

fresh
expect pass "the sources as they are"

fresh
sed -i '1a #include "game/battle/Battle.h"' "$scratch/tree/game/core/DataManager.h"
expect fail "core including battle (an upward include)"

fresh
sed -i '1a #include "game/scenes/TitleScene.h"' "$scratch/tree/game/progression/panels/UpgradePanel.cpp"
expect fail "a panel including the scenes (an upward include)"

fresh
printf 'namespace game {\nclass Title;\n}\n' >> "$scratch/tree/game/ads/VideoTypes.h"
expect fail "ads declaring the controller"

fresh
printf 'namespace game {\nclass Title;\n}\n' >> "$scratch/tree/game/core/GameManager.h"
expect fail "the game services declaring the controller"

fresh
sed -i '1a #include "engine/ui/Text.h"' "$scratch/tree/engine/core/Time.h"
expect fail "engine core including the interface (an upward include)"

fresh
mkdir -p "$scratch/tree/game/extras"
printf '#include "game/core/Consts.h"\n' > "$scratch/tree/game/extras/Extra.cpp"
expect fail "a folder without a rank"

fresh
sed -i '1a #include "game/battle/board/Title.h"' "$scratch/tree/game/battle/actors/Hero.cpp"
expect fail "an actor including the controller"

[ "$status" -eq 0 ] && echo "game-includes-planted: every planted fault is refused, the sources pass"
exit "$status"
