#!/usr/bin/env bash
# side-files.sh FAULT_RUN TOWNGUARD
#
# Another process plays with the store's side files while the game runs: the
# shared-memory index (-shm) truncated, filled with junk or created where
# there was none, the write-ahead log (-wal) cut short, filled with junk or
# deleted. The game holds its file in exclusive mode and never maps or reads a
# -shm file, and it notices a -wal that changed under it and writes its
# memory out afresh. Every run must play to its end without a crash and leave
# a file holding exactly what the game's memory held (fault_run's exit 0).
#
# RUNS (default 20) runs of each kind of fault, each fault at its own moments.
set -uo pipefail
faultRun=${1:?usage: side-files.sh FAULT_RUN TOWNGUARD}
game=${2:?usage: side-files.sh FAULT_RUN TOWNGUARD}
runs=${RUNS:-20}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/store-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-side.XXXXXX")
trap 'rm -rf "$work"' EXIT

base="$work/base"
store_fresh "$game" "$base" || { echo "cannot prepare the store"; exit 1; }
"$game" --headless --seconds 60 --data-dir "$base" --seed 3 >/dev/null 2>&1 || { echo "the store does not play"; exit 1; }

# kind|command run on the folder D (several times per run)
read -r -d '' kinds <<'EOF2'
shm truncated|: > "$D/prefs.sqlite3-shm"
shm junk|head -c 32768 /dev/urandom > "$D/prefs.sqlite3-shm"
wal truncated|[ -e "$D/prefs.sqlite3-wal" ] && truncate -s 0 "$D/prefs.sqlite3-wal"
wal cut to a page|[ -e "$D/prefs.sqlite3-wal" ] && truncate -s 4096 "$D/prefs.sqlite3-wal"
wal junk|head -c 8192 /dev/urandom >> "$D/prefs.sqlite3-wal"
wal deleted|rm -f "$D/prefs.sqlite3-wal"
EOF2

failures=0
total=0
crashes=0
while IFS='|' read -r kind command; do
    [ -n "$kind" ] || continue
    ok=0
    for ((n = 1; n <= runs; ++n)); do
        dir="$work/${kind// /-}-$n"
        store_copy "$base" "$dir"
        # Three faults per run, at moments that differ from run to run.
        first=$(((n * 7) % 23 + 2))
        args=()
        for at in "$first" $((first + 9)) $((first + 17)); do
            args+=("$at.$((n % 10))" "D='$dir'; $command; true")
        done
        "$faultRun" "$dir" 45 "${args[@]}" >"$dir.out" 2>&1
        rc=$?
        total=$((total + 1))
        if [ "$rc" -ne 0 ] || grep -qE 'runtime error|Sanitizer' "$dir.out"; then
            ((rc > 128)) && crashes=$((crashes + 1))
            echo "FAIL $kind, run $n (exit $rc): $(grep -v '^\[' "$dir.out" | tail -n 3 | tr '\n' ' ')"
            failures=$((failures + 1))
            continue
        fi
        ok=$((ok + 1))
    done
    echo "ok   $kind: $ok of $runs runs played on and kept everything"
done <<<"$kinds"

echo "side files: $((total - failures)) of $total runs played on and kept everything, $crashes crashes"
[ "$failures" -eq 0 ]
