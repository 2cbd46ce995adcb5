# Helpers the reliability scripts share for looking at and preparing a store.
# Sourced, not run. Needs the sqlite3 command.

# The stored time-stamp text of the moment `seconds` from now: the 100 ns ticks
# since 0001-01-01 UTC with the top bit set (the mark of a local time).
stamp_from_now() {
    local seconds=$1
    echo $((((($(date +%s) + seconds) * 10000000) + 621355968000000000) | (1 << 63)))
}

# A new store in `dir` with a month of auto play and the tutorial finished,
# so every run summons and merges by itself from its first second.
store_fresh() {
    local game=$1 dir=$2
    rm -rf "$dir" && mkdir -p "$dir" || return 1
    "$game" --data-dir "$dir" prefs set Key_AutoPlayTimeLeft string "$(stamp_from_now $((30 * 86400)))" >/dev/null &&
        "$game" --data-dir "$dir" prefs set Key_TutorialDone bool true >/dev/null
}

# The int stored under a key (type tag 0), or the default.
store_int() {
    local db=$1 key=$2 def=$3 v
    v=$(sqlite3 "$db" "SELECT value FROM prefs WHERE key = '$key' AND type = 0 AND typeof(value) = 'integer'" 2>/dev/null)
    echo "${v:-$def}"
}

# Copies a store folder as a crash left it: the database and its write-ahead
# log. The shared-memory index is left behind; a reader rebuilds it.
store_copy() {
    local from=$1 to=$2 f
    mkdir -p "$to"
    for f in "$from"/prefs.sqlite3 "$from"/prefs.sqlite3-wal; do
        [ -e "$f" ] && cp "$f" "$to/"
    done
    return 0
}
