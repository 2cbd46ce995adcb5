#!/usr/bin/env bash
# kill-test.sh TOWNGUARD BOARD_PROBE
#
# Plays the headless game with auto play on and kills it with SIGKILL at
# random moments, restarting it on the same data folder each time. After every
# kill the folder must hold a store that opens as it is (nothing moved aside),
# passes SQLite's integrity check, has an index 0..14 in every card entry
# below Key_HeroCount, has never lowered Key_UnlockedIndex or the stage
# maximum, and restores exactly the board it holds.
#
# KILLS (default 50) kills in total, spread over CHAINS (default 5) folders
# played side by side. KILL_SEED fixes the random moments and game seeds.
set -uo pipefail

game=${1:?usage: kill-test.sh TOWNGUARD BOARD_PROBE}
probe=${2:?usage: kill-test.sh TOWNGUARD BOARD_PROBE}
kills=${KILLS:-50}
chains=${CHAINS:-5}
seed=${KILL_SEED:-20240611}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=store-lib.sh
. "$here/store-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One chain: a folder killed and restarted `count` times. Prints one line per
# failure and a summary line "chain N: K kills survived".
run_chain() {
    local chain=$1 count=$2
    local dir="$work/chain$chain" survived=0 failures=0
    local prevUnlocked=-1 prevMaxStage=0 cards=0
    RANDOM=$((seed + chain * 7919))
    store_fresh "$game" "$dir" || { echo "chain $chain: cannot prepare the store"; return 1; }

    for ((k = 1; k <= count; ++k)); do
        local gameSeed=$RANDOM
        # Mostly early in a run, where boot, board load and the first auto
        # summons and merges write; now and then later.
        local ms=$((5 + RANDOM % 250))
        ((RANDOM % 5 == 0)) && ms=$((ms + RANDOM % 1500))
        local what="chain $chain kill $k (seed $gameSeed, ${ms} ms)"

        "$game" --headless --seconds 360000 --data-dir "$dir" --seed "$gameSeed" >"$dir.run.log" 2>&1 &
        local pid=$!
        sleep "$(printf '0.%03d' "$((ms % 1000))")"
        ((ms >= 1000)) && sleep "$((ms / 1000))"
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            echo "FAIL $what: the game ended by itself (exit $?) before the kill:"
            tail -n 5 "$dir.run.log" | sed 's/^/    /'
            failures=$((failures + 1))
            continue
        fi
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null

        local problem
        problem=$(check_after_kill "$dir" "$prevUnlocked" "$prevMaxStage")
        if [ -n "$problem" ]; then
            echo "FAIL $what: $problem"
            failures=$((failures + 1))
            # Keep the evidence next to the test's output.
            cp -a "$dir" "${KILL_KEEP:-$work}/failed-chain$chain-kill$k" 2>/dev/null
            continue
        fi
        survived=$((survived + 1))
        prevUnlocked=$(store_int "$dir.snap/prefs.sqlite3" Key_UnlockedIndex -1)
        prevMaxStage=$(store_int "$dir.snap/prefs.sqlite3" Key_MaxStage_Format_0 0)
        cards=$(store_int "$dir.snap/prefs.sqlite3" Key_HeroCount 0)
    done
    echo "chain $chain: $survived of $count kills survived (unlocked index $prevUnlocked, stage maximum $prevMaxStage, $cards cards)"
    [ "$failures" -eq 0 ]
}

# Prints what is wrong with the folder after a kill, nothing when all is well.
# Works on copies: opening a store after a crash replays its write-ahead log,
# and the restart that follows must meet the folder exactly as the kill left it.
check_after_kill() {
    local dir=$1 prevUnlocked=$2 prevMaxStage=$3
    local snap="$dir.snap" probeDir="$dir.probe"
    rm -rf "$snap" "$probeDir"
    store_copy "$dir" "$snap"
    store_copy "$dir" "$probeDir"

    local check
    check=$(sqlite3 "$snap/prefs.sqlite3" "PRAGMA integrity_check" 2>&1)
    [ "$check" = ok ] || { echo "integrity check says: $check"; return; }

    local db="$snap/prefs.sqlite3"
    local count
    count=$(store_int "$db" Key_HeroCount 0)
    local bad
    bad=$(sqlite3 "$db" "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $count)
        SELECT 'entry ' || i || ' holds ' || coalesce((SELECT type || ':' || quote(value) FROM prefs
               WHERE key = 'Key_MergingBladesFormat' || i), 'nothing')
        FROM n WHERE $count > 0 AND NOT EXISTS (SELECT 1 FROM prefs WHERE key = 'Key_MergingBladesFormat' || i
               AND type = 0 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 14) LIMIT 3")
    [ -z "$bad" ] || { echo "card entries below Key_HeroCount $count: $(echo "$bad" | tr '\n' ';')"; return; }

    local unlocked maxStage
    unlocked=$(store_int "$db" Key_UnlockedIndex -1)
    maxStage=$(store_int "$db" Key_MaxStage_Format_0 0)
    ((unlocked >= prevUnlocked)) || { echo "Key_UnlockedIndex went down from $prevUnlocked to $unlocked"; return; }
    ((maxStage >= prevMaxStage)) || { echo "the stage maximum went down from $prevMaxStage to $maxStage"; return; }

    local out
    out=$("$probe" "$probeDir" 2>&1)
    local rc=$?
    [ "$rc" -eq 0 ] || { echo "restart: $out"; return; }
    local aside
    aside=$(find "$probeDir" -name 'prefs.sqlite3.broken-*' | head -n 1)
    [ -z "$aside" ] || { echo "the restarted game found the store damaged and moved it to $(basename "$aside")"; return; }
}

per=$(((kills + chains - 1) / chains))
left=$kills
pids=()
for ((c = 1; c <= chains && left > 0; ++c)); do
    n=$((left < per ? left : per))
    left=$((left - n))
    run_chain "$c" "$n" >"$work/chain$c.out" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$work"/chain*.out
survived=$(awk '/^chain [0-9]+: [0-9]+ of/ { n += $3 } END { print n + 0 }' "$work"/chain*.out)
echo "kill test: ${survived:-0} of $kills kills survived"
[ "$status" -eq 0 ] && [ "${survived:-0}" -eq "$kills" ]
