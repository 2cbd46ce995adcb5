#!/usr/bin/env bash
# tests/layering/check.sh ROOT: the layers stay honest. Nothing under engine/
# includes a game header, and nothing under game/ includes SDL, Box2D or
# SQLite: the game sees only the engine, which is what lets every rule of it
# run headless in a test. An engine folder's detail/ headers are the private
# parts of its backend (they carry SDL or Box2D): only that folder's own
# sources include them. Prints each offending line; exits 1 on any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
status=0
up=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/' engine || true)
if [ -n "$up" ]; then
  echo "engine/ includes game/ (the engine must not know the game):" >&2
  echo "$up" >&2
  status=1
fi
down=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_A-Za-z0-9]*\.h|box2d/|sqlite3\.h)' game || true)
if [ -n "$down" ]; then
  echo "game/ includes a platform header (go through engine/):" >&2
  echo "$down" >&2
  status=1
fi
# engine/render/detail/X.h may be named only from under engine/render/.
private=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]engine/[^">]*/detail/' \
            engine game app tests bench fuzz 2>/dev/null |
          awk '{
            file = $0; sub(/:.*/, "", file)
            header = $0; sub(/^[^"<]*["<]/, "", header); sub(/\/detail\/.*/, "/", header)
            if (index(file, header) != 1) print
          }' || true)
if [ -n "$private" ]; then
  echo "a backend's detail/ header is included from outside its folder (use the public header):" >&2
  echo "$private" >&2
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "layering: engine/ knows no game, game/ no platform library, detail/ headers stay in their backend"
fi
exit "$status"
