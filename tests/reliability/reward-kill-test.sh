#!/usr/bin/env bash
# reward-kill-test.sh TOWNGUARD
#
# A reward popup open when the process is killed: a merge makes hero index 6
# for the first time and opens its unlock reward (7000 gold), and the game is
# killed with SIGKILL a few milliseconds later, before anyone takes it. Where
# the kill left index 6 recorded, the next start must show the popup again
# and its button pay 7000 exactly once (a third start pays nothing); where
# the kill came before the merge was saved, no popup may come back.
#
# ROUNDS (default 8) kills, KILL_SEED fixes the delays.
set -uo pipefail

game=${1:?usage: reward-kill-test.sh TOWNGUARD}
rounds=${ROUNDS:-8}
RANDOM=${KILL_SEED:-3030}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=store-lib.sh
. "$here/store-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-reward-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0 restored=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

printf 'drag 200 600 400 600\n' >"$work/merge.txt"
printf 'wait-active Popups/pnlUnlockReward 30\nclick Popups/pnlUnlockReward/btnGet\n' >"$work/take.txt"
printf 'wait-active Popups/pnlUnlockReward 30\n' >"$work/shown.txt"

for ((r = 1; r <= rounds; ++r)); do
    dir="$work/round$r"
    db="$dir/prefs.sqlite3"
    mkdir -p "$dir"
    set_pref() { "$game" --data-dir "$dir" prefs set "$@" >/dev/null; }
    # Two cards of index 5 and no auto play, so the popup waits for a player.
    set_pref Key_TutorialDone bool true
    set_pref Key_UnlockedIndex int 5
    set_pref Key_HeroCount int 2
    set_pref Key_MergingBladesFormat0 int 5
    set_pref Key_MergingBladesPosXFormat0 float 200
    set_pref Key_MergingBladesPosYFormat0 float 600
    set_pref Key_MergingBladesFormat1 int 5
    set_pref Key_MergingBladesPosXFormat1 float 400
    set_pref Key_MergingBladesPosYFormat1 float 600

    ms=$((RANDOM % 40))
    # --verbose: the terminal shows the info line the merge writes.
    "$game" --headless --verbose --data-dir "$dir" --seed "$r" --script "$work/merge.txt" --seconds 360000 \
        >"$dir.log" 2>&1 &
    pid=$!
    for ((i = 0; i < 500; ++i)); do
        grep -q 'merge success' "$dir.log" 2>/dev/null && break
        sleep 0.01
    done
    sleep "$(printf '0.%03d' "$ms")"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    grep -q 'merge success' "$dir.log" || { fail "round $r: the merge never happened"; tail -n 5 "$dir.log"; continue; }

    unlocked=$(store_int "$db" Key_UnlockedIndex -1)
    gold=$(store_int "$db" Key_Gold 0)
    if [ "$unlocked" = 6 ]; then
        restored=$((restored + 1))
        "$game" --headless --data-dir "$dir" --script "$work/take.txt" --frames 1 >"$dir.take.log" 2>&1 ||
            { fail "round $r (${ms} ms): the unlock reward did not come back"; tail -n 3 "$dir.take.log"; continue; }
        paid=$(($(store_int "$db" Key_Gold 0) - gold))
        [ "$paid" = 7000 ] || fail "round $r (${ms} ms): taking the reward paid $paid, not 7000"
        gold=$(store_int "$db" Key_Gold 0)
        if "$game" --headless --data-dir "$dir" --script "$work/shown.txt" --frames 1 >/dev/null 2>&1; then
            fail "round $r (${ms} ms): a taken reward came back"
        fi
        again=$(($(store_int "$db" Key_Gold 0) - gold))
        [ "$again" = 0 ] || fail "round $r (${ms} ms): a third start paid $again more"
    elif "$game" --headless --data-dir "$dir" --script "$work/shown.txt" --frames 1 >/dev/null 2>&1; then
        fail "round $r (${ms} ms): a popup came back for a merge the store never recorded"
    fi
done

echo "reward kills: $rounds, of which $restored after the unlock was saved; $failures failures"
[ "$failures" = 0 ]
