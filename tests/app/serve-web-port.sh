#!/usr/bin/env bash
# The browser build's server on a port that is taken, or not a port at all:
# one line naming the port and --port, exit 2, no stack trace.
# Usage: serve-web-port.sh SOURCE_DIR
set -uo pipefail
root=$1
command -v node >/dev/null || { echo "no node: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-serve.XXXXXX")
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
echo '<!doctype html>' >"$work/index.html"

# Something else holds a port: a listener of its own, on a port it picks.
node -e "const s = require('net').createServer().listen(0, '127.0.0.1', () => console.log(s.address().port));" \
    >"$work/port" &
holder=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
[ -n "$port" ] || { echo "FAIL: the port holder did not start"; exit 1; }

failed=0
check() {  # what, expected text, arguments...
    local what=$1 says=$2
    shift 2
    local out rc lines
    out=$(timeout 20 node "$root/scripts/serve-web.mjs" "$work" "$@" 2>&1)
    rc=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$rc" -ne 2 ] || [ "$lines" -ne 1 ] || [[ "$out" != *"$says"* ]] || [[ "$out" != *"--port"* ]]; then
        echo "FAIL $what: exit $rc, $lines lines:"
        printf '%s\n' "$out" | sed 's/^/    /'
        failed=1
    else
        echo "ok   $what: $out"
    fi
}
check "a port in use" "port $port is in use" --port "$port"
check "not a port" "usage:" --port 99999
exit $failed
