#!/usr/bin/env bash
# tests/layering/palette.sh ROOT: the game's colours are named in one place,
# game/ui/Palette.h, so a panel and the screen around it never drift apart.
# A colour written out anywhere else in game/ (Color::Hex(...), or a Color
# of literal components) fails; one computed from a rule, such as a card's
# tint by its index, is not a literal and passes. Prints each offending
# line; exits 1 on any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
found=$(grep -rnE --include='*.h' --include='*.cpp' \
  'Color::Hex\(|Color[[:space:]]*[A-Za-z_]*[[:space:]]*[({][[:space:]]*[0-9.]+f?[[:space:]]*,' game | grep -v '^game/ui/Palette\.h:' || true)
if [ -n "$found" ]; then
  echo "a colour written out outside game/ui/Palette.h (name it there):" >&2
  echo "$found" >&2
  exit 1
fi
echo "palette: every colour of game/ is named in game/ui/Palette.h"
