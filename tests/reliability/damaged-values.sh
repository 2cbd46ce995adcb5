#!/usr/bin/env bash
# damaged-values.sh TOWNGUARD
#
# Starts the game on a played store in which one saved value has been
# damaged: a wrong type, a negative, huge or unparsable value, or a row the
# store itself cannot read. With every one the game must start, play a minute
# of game time with auto play on and end normally (no crash, no hang, no
# sanitizer report). Where the value is one the game never writes ("repair"
# rows), the log must also get a new warning naming the key or the value.
#
# Row format: expect|key|type|value
#   expect  repair: must be logged; play: only has to play (the smallest
#           64-bit time stamp is the local-time mark with no ticks, the first
#           moment of year 1: a storable, long expired end, nothing to repair);
#           cards: the store holds a board of 19 cards before the damage, and
#           the game must repair it and still load all 19
#   type    int, float, bool, string: written with the store tool;
#           raw: value is "TAG:SQL" written straight into the table (TAG is
#           the store's type tag: 0 int, 1 float as its bit pattern, 2 bool,
#           3 string)
set -uo pipefail
game=${1:?usage: damaged-values.sh TOWNGUARD}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/store-lib.sh"
limit=${DAMAGED_TIMEOUT:-60}
. "$here/../../scripts/lib/jobs.sh"
jobs=${DAMAGED_JOBS:-$jobs}

read -r -d '' cases <<'EOF'
repair|Key_Gold|string|lots
repair|Key_Gold|float|1.5
repair|Key_Gold|int|-1000
play|Key_Gold|int|2147483647
repair|Key_Gold|int|-2147483648
repair|Key_Gold|raw|0:'12abc'
repair|Key_Gem|string|x
repair|Key_Gem|int|-5
repair|Key_HeroCount|int|2147483647
repair|Key_HeroCount|int|-1
repair|Key_HeroCount|int|-2147483648
repair|Key_HeroCount|string|many
repair|Key_HeroCount|int|100000
repair|Key_HeroCount|raw|0:99999999999
repair|Key_MergingBladesFormat0|int|99
repair|Key_MergingBladesFormat0|int|15
repair|Key_MergingBladesFormat0|int|-2147483648
repair|Key_MergingBladesFormat0|string|three
repair|Key_MergingBladesFormat0|float|2.5
repair|Key_MergingBladesPosXFormat0|raw|1:2143289344
repair|Key_MergingBladesPosXFormat0|raw|1:2139095040
repair|Key_MergingBladesPosYFormat0|raw|1:4286578688
repair|Key_MergingBladesPosXFormat0|float|1e38
repair|Key_MergingBladesPosYFormat0|float|-1e38
repair|Key_MergingBladesPosXFormat0|string|left
repair|Key_MergingBladesPosYFormat0|int|5
repair|Key_CurrentStage|int|-1
play|Key_CurrentStage|int|2000000000
play|Key_CurrentStage|int|2147483647
repair|Key_CurrentStage|int|-2147483648
repair|Key_CurrentStage|string|x
repair|Key_MaxStage_Format_0|int|-5
play|Key_MaxStage_Format_0|int|2147483647
repair|Key_MaxStage_Format_0|string|x
play|Key_UnitLevelFormat0|int|2000000000
play|Key_UnitLevelFormat14|int|2147483647
repair|Key_UnitLevelFormat0|int|-2000000000
repair|Key_UnitLevelFormat3|string|x
repair|Key_UnlockedIndex|int|99
repair|Key_UnlockedIndex|int|-100
repair|Key_UnlockedIndex|int|2147483647
repair|Key_UnlockedIndex|string|x
repair|Key_PopulationLevel|int|-1
repair|Key_PopulationLevel|int|-31
repair|Key_PopulationLevel|int|-2147483648
play|Key_PopulationLevel|int|2000000000
repair|Key_PopulationLevel|string|x
repair|Key_InitialUnitLevel|int|-1
repair|Key_InitialUnitLevel|int|-100
repair|Key_InitialUnitLevel|int|140
play|Key_InitialUnitLevel|int|2000000000
repair|Key_InitialUnitLevel|int|-2147483648
repair|Key_InitialUnitLevel|string|x
repair|Key_AutoPlayTimeLeft|string|garbage
repair|Key_AutoPlayTimeLeft|string|9223372036854775807
play|Key_AutoPlayTimeLeft|string|-9223372036854775808
repair|Key_AutoPlayTimeLeft|string|99999999999999999999
repair|Key_AutoPlayTimeLeft|string| -8584010340734775808
play|Key_AutoPlayTimeLeft|string|0
play|Key_AutoPlayTimeLeft|string|-1
play|Key_AutoPlayTimeLeft|string|
repair|Key_AutoPlayTimeLeft|int|5
repair|Key_FastPlayTimeLeft|string|garbage
repair|Key_FastPlayTimeLeft|string|9223372036854775807
play|Key_FastPlayTimeLeft|string|-6067993060854775809
repair|Key_FastPlayTimeLeft|bool|true
repair|Key_MusicOn|int|7
repair|Key_SoundOn|string|yes
repair|Key_WeakThrowOn|raw|2:5
repair|Key_ZombieHitOn|float|1
repair|Key_TutorialIndex|int|-1
repair|Key_TutorialIndex|int|99
repair|Key_TutorialIndex|int|2147483647
repair|Key_TutorialIndex|string|x
repair|Key_TutorialDone|int|2
repair|Key_TutorialDone|string|yes
play|Key_UpgradeCloseCount|int|2147483647
repair|Key_UpgradeCloseCount|int|-5
repair|Key_UpgradeCloseCount|string|x
repair|Key_Gold|raw|7:1
repair|Key_Gold|raw|0:x'00ff'
repair|Key_HeroCount|raw|'int':3
cards|Key_HeroCount|string|many
cards|Key_HeroCount|int|-1
cards|Key_HeroCount|int|-2147483648
cards|Key_HeroCount|int|2147483647
cards|Key_HeroCount|int|100000
cards|Key_HeroCount|float|19
cards|Key_HeroCount|raw|0:'19'
cards|Key_HeroCount|raw|'int':19
cards|Key_HeroCount|raw|0:x'00ff'
EOF

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-damaged.XXXXXX")
trap '[ -n "${DAMAGED_KEEP:-}" ] || rm -rf "$work"' EXIT

# A played store: a minute of auto play leaves cards, levels and stamps.
base="$work/base"
store_fresh "$game" "$base" || { echo "cannot prepare the store"; exit 1; }
"$game" --headless --seconds 60 --data-dir "$base" --seed 3 >"$work/base.out" 2>&1 ||
    { echo "the undamaged store does not play:"; cat "$work/base.out"; exit 1; }
# Warnings of an undamaged run; a repair must log something beyond these.
"$game" --headless --seconds 60 --data-dir "$(store_copy "$base" "$work/plain"; echo "$work/plain")" --seed 3 >/dev/null 2>&1
known_warnings() { sed -E -n 's/^\[[^]]*\] (warning|error) //p' "$1" | sort -u; }
known_warnings "$work/plain/townguard.log" >"$work/baseline"

# Runs one case; prints "ok ..." or "FAIL ...".
run_case() {
    local n=$1 line=$2
    local expect key type value
    IFS='|' read -r expect key type value <<<"$line"
    local dir="$work/case$n" what="$key = $type '$value'"
    store_copy "$base" "$dir"
    if [ "$expect" = cards ]; then
        sqlite3 "$dir/prefs.sqlite3" "$(board_sql 19 19)" || { echo "FAIL $what: cannot write the board"; return; }
    fi
    if [ "$type" = raw ]; then
        sqlite3 "$dir/prefs.sqlite3" "INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('$key', ${value%%:*}, ${value#*:})" ||
            { echo "FAIL $what: cannot write the row"; return; }
    # Damaged values are what the game never writes: the store tool is forced.
    elif ! "$game" --data-dir "$dir" prefs set --force "$key" "$type" "$value" >/dev/null 2>"$dir.set"; then
        echo "FAIL $what: the store tool refused it: $(cat "$dir.set")"
        return
    fi
    timeout -s KILL "$limit" "$game" --headless --verbose --seconds 60 --data-dir "$dir" --seed 3 >"$dir.out" 2>&1
    local rc=$?
    if [ "$rc" -eq 137 ]; then
        echo "FAIL $what: HANG, still running after ${limit} s"
        return
    fi
    if [ "$rc" -ne 0 ] || grep -qE 'runtime error|Sanitizer' "$dir.out"; then
        echo "FAIL $what: CRASH (exit $rc):"
        grep -m 5 -E 'runtime error|ERROR|SUMMARY|#[0-3] ' "$dir.out" | sed 's/^/    /'
        [ -s "$dir.out" ] && tail -n 2 "$dir.out" | sed 's/^/    /'
        return
    fi
    if [ "$expect" = cards ] && ! grep -qE 'loaded count 19$' "$dir.out"; then
        echo "FAIL $what: the board of 19 cards did not come back: $(grep -m1 -E 'loaded count' "$dir.out")"
        return
    fi
    if [ "$expect" = repair ] || [ "$expect" = cards ]; then
        local shown=${value#*:}
        if ! known_warnings "$dir/townguard.log" | comm -23 - "$work/baseline" |
            grep -qF -e "$key" -e "${shown:-$key}"; then
            echo "FAIL $what: played, but NO REPAIR LOGGED (no new warning naming the key or the value)"
            return
        fi
    fi
    echo "ok   $what"
}
# SQL for a board of `entries` card entries (indices 0 to 14 in turn, in a
# row across the battle canvas) under a stored count of `count`.
board_sql() {
    local count=$1 entries=$2 i sql="BEGIN;"
    for ((i = 0; i < entries; ++i)); do
        sql+="INSERT OR REPLACE INTO prefs VALUES ('Key_MergingBladesFormat$i', 0, $((i % 15)));"
        sql+="INSERT OR REPLACE INTO prefs VALUES ('Key_MergingBladesPosXFormat$i', 1, $(float_bits $((100 + 20 * i))));"
        sql+="INSERT OR REPLACE INTO prefs VALUES ('Key_MergingBladesPosYFormat$i', 1, $(float_bits 400));"
    done
    echo "$sql INSERT OR REPLACE INTO prefs VALUES ('Key_HeroCount', 0, $count); COMMIT;"
}
# The bit pattern the store keeps a float under, for a whole number of at most 2^24.
float_bits() {
    local n=$1 e=0
    ((n == 0)) && { echo 0; return; }
    while ((n >> (e + 1))); do e=$((e + 1)); done
    echo $((((e + 127) << 23) | ((n << (23 - e)) & 0x7fffff)))
}
export -f run_case known_warnings store_copy board_sql float_bits
export game work limit base

mkdir -p "$work/cases"
total=0
while IFS= read -r line; do
    [ -n "$line" ] || continue
    total=$((total + 1))
    printf '%s\n' "$line" >"$work/cases/$total"
done <<<"$cases"
seq 1 "$total" | xargs -P "$jobs" -I{} bash -c 'run_case {} "$(cat "$work/cases/{}")"' >"$work/results"
sort -k2 "$work/results"
failed=$(grep -c '^FAIL' "$work/results")
echo "damaged values: $((total - failed)) of $total tried start, play and repair as they should"

# Entries past the count, as an older save left them (9 cards saved after
# 29): the game removes them, so raising the count afterwards brings back
# none of the merged-away cards.
stale="$work/stale"
store_copy "$base" "$stale"
sqlite3 "$stale/prefs.sqlite3" "$(board_sql 9 29)"
"$game" --headless --verbose --seconds 60 --data-dir "$stale" --seed 3 >"$stale.out" 2>&1
kept=$(store_int "$stale/prefs.sqlite3" Key_HeroCount 0)
left=$(sqlite3 "$stale/prefs.sqlite3" "SELECT count(*) FROM prefs WHERE key GLOB 'Key_MergingBlades*Format[0-9]*'
    AND CAST(ltrim(key, 'Key_MergingBladesPosXYFormat') AS INTEGER) >= $kept")
"$game" --data-dir "$stale" prefs set Key_HeroCount int $((kept + 20)) >/dev/null
"$game" --headless --verbose --frames 1 --data-dir "$stale" --seed 3 >"$stale.again" 2>&1
if grep -qE "loaded count $kept\$" "$stale.again" && [ "$left" -eq 0 ] && grep -q 'stale card entries' "$stale.out"; then
    echo "ok   stale card entries: removed, and a count raised from $kept to $((kept + 20)) loads $kept cards"
else
    echo "FAIL stale card entries: $left entries past the count of $kept left; after raising it: $(grep -m1 'loaded count' "$stale.again")"
    failed=$((failed + 1))
fi
[ "$failed" -eq 0 ]
