#!/usr/bin/env bash
# tests/layering/game-includes.sh ROOT: the game's own layers stay honest.
#
# 1. Only the battle board and the scenes include the controller's header
#    (game/battle/board/Title.h); every other part sees the battle through
#    game/battle/Battle.h.
# 2. The includes among game/'s files form no cycle, looked at twice:
#    - folders: each folder is a node (game/battle is a node of its own,
#      apart from game/battle/actors and game/battle/board), and a file's
#      include of a file in another folder is an edge;
#    - classes: a header and its sources (Title.h, Title.cpp, Title.Cards.cpp)
#      are one node, so a base class that includes its subclass while the
#      subclass includes it is a cycle even inside one folder.
# Prints each offending include or cycle, with the lines that make it;
# exits 1 on any.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
status=0

includes=$(grep -rnE --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/' game || true)

title=$(printf '%s\n' "$includes" | grep -E '["<]game/battle/board/Title\.h[">]' |
  grep -vE '^game/(battle/board|scenes)/' || true)
if [ -n "$title" ]; then
  echo "game/ includes Title.h outside game/battle/board/ and game/scenes/ (include game/battle/Battle.h):" >&2
  echo "$title" >&2
  status=1
fi

# Reads "file:line:#include ..." lines; prints one line per cycle found at
# the given granularity ("folder" or "class").
cycles() {
  printf '%s\n' "$includes" | awk -v level="$1" '
    function node(path,    n, dir, base) {
      n = split(path, part, "/")
      dir = part[1]
      for (i = 2; i < n; ++i) dir = dir "/" part[i]
      if (level == "folder") return dir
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

for level in folder class; do
  found=$(cycles "$level")
  if [ -n "$found" ]; then
    plural=$([ "$level" = class ] && echo classes || echo folders)
    echo "game/ has an include cycle between $plural (each step with the include that makes it):" >&2
    echo "$found" >&2
    status=1
  fi
done

if [ "$status" -eq 0 ]; then
  echo "game-includes: Title.h only in the board and the scenes, no include cycle between game/'s folders or classes"
fi
exit "$status"
