#!/usr/bin/env bash
# disk-faults.sh TOWNGUARD FAULT_RUN
#
# The disk fails under a running game: it fills up, the data folder turns
# read-only, the store file is deleted. Each time the game must play on, say
# so in one log line, keep the progress in memory and commit it once the disk
# works again, without losing anything committed before the fault. A game
# started on a folder it cannot write refuses with one line instead. fault_run plays the game and makes the
# faults happen at fixed moments of game time.
#
# Full disks and read-only folders are made with mount (tmpfs, bind mounts);
# where mounting is not permitted those cases are skipped with a message.
set -uo pipefail
game=${1:?usage: disk-faults.sh TOWNGUARD FAULT_RUN}
faultRun=${2:?usage: disk-faults.sh TOWNGUARD FAULT_RUN}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/store-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-disk.XXXXXX")
mounts=()
cleanup() {
    local m
    for ((m = ${#mounts[@]} - 1; m >= 0; --m)); do umount -l "${mounts[m]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
passed=0
skipped=0

fail() { echo "FAIL $1: $2"; failures=$((failures + 1)); }

can_mount() {
    mkdir -p "$work/probe-mount"
    if mount -t tmpfs -o size=64k tmpfs "$work/probe-mount" 2>/dev/null; then
        umount "$work/probe-mount"
        return 0
    fi
    return 1
}

# A played store to start every case from.
base="$work/base"
store_fresh "$game" "$base" || { echo "cannot prepare the store"; exit 1; }
"$game" --headless --seconds 60 --data-dir "$base" --seed 3 >/dev/null 2>&1 || { echo "the store does not play"; exit 1; }

# check_case NAME DIR OUT LOST_LINE_PATTERN BACK_LINE_PATTERN
# After a fault_run: the file holds what memory held (fault_run's exit), the
# fault was logged exactly once, its end was logged, and every key committed
# before the fault is still there with its gold not below what it was.
check_case() {
    local name=$1 dir=$2 out=$3 lost=$4 back=$5 rc=$6
    if [ "$rc" -ne 0 ]; then
        fail "$name" "$(grep -v '^\[' "$out" | tail -n 5 | tr '\n' ' ')"
        return
    fi
    if grep -qE 'runtime error|Sanitizer' "$out"; then
        fail "$name" "sanitizer report: $(grep -m1 -E 'runtime error|ERROR' "$out")"
        return
    fi
    local n
    n=$(grep -cE "$lost" "$out")
    if [ -z "$back" ]; then
        [ "$n" -eq 1 ] || { fail "$name" "expected one log line matching '$lost', got $n"; return; }
    else
        # A nearly full disk can fail and recover more than once: every
        # failure has its line and so has every recovery, the last one last.
        local nb last
        nb=$(grep -cE "$back" "$out")
        last=$(grep -E "$lost|$back" "$out" | tail -n 1)
        [ "$n" -ge 1 ] || { fail "$name" "no log line matching '$lost'"; return; }
        [ "$nb" -eq "$n" ] || { fail "$name" "$n lines matching '$lost' but $nb saying the store works again"; return; }
        echo "$last" | grep -qE "$back" || { fail "$name" "the last store line is not a recovery: $last"; return; }
    fi
    if [ -e "$work/$name.before/prefs.sqlite3" ]; then
        # Card entries past the board's count go when cards merge away.
        local missing cards
        cards=$(store_int "$dir/prefs.sqlite3" Key_HeroCount 0)
        missing=$(sqlite3 "$work/$name.before/prefs.sqlite3" "SELECT key FROM prefs WHERE NOT (key GLOB
            'Key_MergingBlades*Format[0-9]*' AND CAST(ltrim(key, 'Key_MergingBladesPosXYFormat') AS INTEGER) >= $cards)" |
            while read -r key; do
                sqlite3 "$dir/prefs.sqlite3" "SELECT 1 FROM prefs WHERE key = '$key'" | grep -q 1 || echo "$key"
            done)
        [ -z "$missing" ] || { fail "$name" "keys committed before the fault are gone: $missing"; return; }
        local goldBefore goldAfter
        goldBefore=$(store_int "$work/$name.before/prefs.sqlite3" Key_Gold 0)
        goldAfter=$(store_int "$dir/prefs.sqlite3" Key_Gold 0)
        ((goldAfter > goldBefore)) || { fail "$name" "gold went from $goldBefore to $goldAfter"; return; }
    fi
    echo "ok   $name: $(grep -E "$lost" "$out" | sed -E 's/^\[[^]]*\] //') / $(tail -n 1 "$out")"
    passed=$((passed + 1))
}

# Snapshot of what is committed at that moment, taken between two frames.
snapshot() { echo "mkdir -p '$work/$1.before' && cp '$2'/prefs.sqlite3* '$work/$1.before/'"; }

lostLine='Cannot save preferences'
backLine='saved to .* again; nothing was lost'

# The store file deleted while running: the game writes it anew from memory.
name=deleted
dir="$work/$name"
store_copy "$base" "$dir"
"$faultRun" "$dir" 90 29 "$(snapshot $name "$dir")" 30 "rm -f '$dir'/prefs.sqlite3 '$dir'/prefs.sqlite3-wal '$dir'/prefs.sqlite3-shm" \
    >"$work/$name.out" 2>&1
check_case "$name" "$dir" "$work/$name.out" 'was deleted or replaced while running' '' $?

if can_mount; then
    # A full disk: a small tmpfs filled up while the game plays, freed later.
    name=full-disk
    dir="$work/$name"
    mkdir -p "$dir" && mount -t tmpfs -o size=1m tmpfs "$dir" && mounts+=("$dir")
    store_copy "$base" "$dir"
    "$faultRun" "$dir" 120 29 "$(snapshot $name "$dir")" \
        30 "dd if=/dev/zero of='$dir/filler' bs=4k >/dev/null 2>&1; true" 70 "rm -f '$dir/filler'" \
        >"$work/$name.out" 2>&1
    check_case "$name" "$dir" "$work/$name.out" "$lostLine" "$backLine" $?

    # The data folder turns read-only under the game (a read-only file
    # system mounted over it), then comes back.
    name=read-only-while-running
    dir="$work/$name"
    store_copy "$base" "$dir"
    "$faultRun" "$dir" 120 29 "$(snapshot $name "$dir")" 30 "mount -t tmpfs -o ro,size=64k tmpfs '$dir'" \
        70 "umount '$dir'" >"$work/$name.out" 2>&1
    check_case "$name" "$dir" "$work/$name.out" "$lostLine" "$backLine" $?

    # A game started on a folder it cannot write: it refuses to start with
    # one line and exit code 2 rather than play progress it could never keep,
    # and leaves the file as it was.
    name=read-only-at-start
    dir="$work/$name"
    store_copy "$base" "$dir"
    sum=$(cat "$dir"/prefs.sqlite3* | md5sum)
    if mount --bind "$dir" "$dir" && mounts+=("$dir") && mount -o remount,bind,ro "$dir"; then
        "$game" --headless --seconds 60 --data-dir "$dir" --seed 3 >"$work/$name.out" 2>&1
        rc=$?
        umount "$dir" && unset 'mounts[${#mounts[@]}-1]'
        if [ "$rc" -ne 2 ]; then
            fail "$name" "expected exit 2, got $rc: $(tail -n 1 "$work/$name.out")"
        elif [ "$(wc -l <"$work/$name.out")" -ne 1 ]; then
            fail "$name" "expected one line, got: $(cat "$work/$name.out")"
        elif [ "$(cat "$dir"/prefs.sqlite3* | md5sum)" != "$sum" ]; then
            fail "$name" "the store file changed"
        else
            echo "ok   $name"
            passed=$((passed + 1))
        fi
    else
        fail "$name" "cannot make a read-only bind mount"
    fi
else
    echo "skip: mounting is not permitted here; full disk and read-only folder cases not run"
    skipped=3
fi

echo "disk faults: $passed passed, $failures failed, $skipped skipped"
[ "$failures" -eq 0 ]
