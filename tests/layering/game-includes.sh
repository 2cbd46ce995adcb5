#!/usr/bin/env bash
# tests/layering/game-includes.sh ROOT: the layers inside game/ and engine/
# stay in their order.
#
# 1. Every folder has a rank, and a file includes only files of its own folder
#    or of a folder ranked below it; an include that points up fails, and so
#    does a folder the ranks do not name. A folder is a node of its own
#    (game/battle apart from game/battle/actors and game/battle/board), except
#    that an engine backend's detail/ folder belongs to the folder above it.
# 2. game/: only the battle board and the scenes know the controller. Nobody
#    else includes game/battle/board/Title.h or declares `class Title;`: the
#    actors see it as their Battle, the panels as their PanelHost.
# 3. game/: no two classes include each other round a cycle (a header and its
#    sources, Title.h, Title.cpp, Title.Cards.cpp, are one node, so a base
#    class that includes its subclass while the subclass includes it fails
#    even inside one folder).
# Prints each offending line or cycle; exits 1 on any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
status=0

# Lowest first.
game_ranks="game/progression game/core game/ui game/progression/panels game/battle game/ads
  game/battle/actors game/battle/board game/scenes"
engine_ranks="engine/core engine/i18n engine/clock engine/prefs engine/audio engine/physics engine/ads engine/ui
  engine/render engine/script engine/runtime"

# "file:line:#include ..." of every include of a file of the tree `tree`.
includes_of() {
  grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$1/" "$1" || true
}

# Prints each include that points to a higher-ranked folder, or leaves or
# enters a folder without a rank.
upward() {
  printf '%s\n' "$1" | awk -v ranks="$2" '
    BEGIN { n = split(ranks, r, /[[:space:]]+/); for (i = 1; i <= n; ++i) if (r[i] != "") rank[r[i]] = i }
    function folder(path,    dir) {
      dir = path
      sub(/\/[^\/]*$/, "", dir)
      sub(/\/detail$/, "", dir)
      return dir
    }
    NF {
      file = $0; sub(/:.*/, "", file)
      target = $0; sub(/^[^:]*:[^:]*:[^"<]*["<]/, "", target); sub(/[">].*$/, "", target)
      from = folder(file); to = folder(target)
      if (from == to) next
      if (!(from in rank)) { print $0 "   (" from " has no rank)"; next }
      if (!(to in rank)) { print $0 "   (" to " has no rank)"; next }
      if (rank[to] > rank[from]) print $0 "   (" from " is below " to ")"
    }'
}

for tree in game engine; do
  ranks=$([ "$tree" = game ] && echo "$game_ranks" || echo "$engine_ranks")
  found=$(upward "$(includes_of "$tree")" "$ranks")
  if [ -n "$found" ]; then
    echo "$tree/ has an include that points up the folder order ($(echo $ranks | sed 's/ / < /g')):" >&2
    echo "$found" >&2
    status=1
  fi
done

includes=$(includes_of game)

title=$(printf '%s\n' "$includes" | grep -E '["<]game/battle/board/Title\.h[">]' |
  grep -vE '^game/(battle/board|scenes)/' || true)
if [ -n "$title" ]; then
  echo "game/ includes Title.h outside game/battle/board/ and game/scenes/ (include game/battle/Battle.h):" >&2
  echo "$title" >&2
  status=1
fi

declared=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*(class|struct)[[:space:]]+Title[[:space:]]*;' game |
  grep -vE '^game/(battle/board|scenes)/' || true)
if [ -n "$declared" ]; then
  echo "game/ declares the controller outside game/battle/board/ and game/scenes/ (hold a Battle or a PanelHost):" >&2
  echo "$declared" >&2
  status=1
fi

# Reads "file:line:#include ..." lines; prints one line per cycle between
# classes.
cycles() {
  printf '%s\n' "$includes" | awk '
    function node(path,    n, dir, base) {
      n = split(path, part, "/")
      dir = part[1]
      for (i = 2; i < n; ++i) dir = dir "/" part[i]
      base = part[n]
      sub(/\..*$/, "", base)
      return dir "/" base
    }
    function visit(u,    k, v) {
      colour[u] = 1
      stack[++depth] = u
      for (k = 1; k <= degree[u]; ++k) {
        v = next_[u, k]
        if (colour[v] == 1) {
          report(v, u)
        } else if (colour[v] == 0) {
          visit(v)
        }
      }
      --depth
      colour[u] = 2
    }
    function report(v, u,    s, k, text) {
      for (s = depth; s > 0 && stack[s] != v; --s) {}
      text = ""
      for (k = s; k <= depth; ++k) text = text stack[k] " -> "
      text = text v "   ("
      for (k = s; k < depth; ++k) text = text where[stack[k], stack[k + 1]] "; "
      text = text where[u, v] ")"
      print text
    }
    NF {
      file = $0
      sub(/:.*/, "", file)
      rest = $0
      sub(/^[^:]*:/, "", rest)
      line = rest
      sub(/:.*/, "", line)
      target = rest
      sub(/^[^"<]*["<]/, "", target)
      sub(/[">].*$/, "", target)
      from = node(file)
      to = node(target)
      if (from == to) next
      if (!((from, to) in where)) {
        where[from, to] = file ":" line
        next_[from, ++degree[from]] = to
        if (!(from in seen)) { seen[from] = 1; order[++count] = from }
        if (!(to in seen)) { seen[to] = 1; order[++count] = to }
      }
    }
    END {
      for (i = 1; i <= count; ++i) if (colour[order[i]] == 0) visit(order[i])
    }'
}

found=$(cycles)
if [ -n "$found" ]; then
  echo "game/ has an include cycle between classes (each step with the include that makes it):" >&2
  echo "$found" >&2
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "game-includes: game/ and engine/ include only down their folder order, the controller is known only to the board and the scenes, no include cycle between game/'s classes"
fi
exit "$status"
