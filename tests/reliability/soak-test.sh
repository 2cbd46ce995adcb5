#!/usr/bin/env bash
# soak-test.sh TOWNGUARD SOAK_RUN [HOURS]
#
# A long session: HOURS (default SOAK_HOURS or 0.5) of game time with auto
# play on, on a fresh store; soak_run fails when resident memory grows by 1 MB
# or more after the first ten minutes. Run it in a sanitizer build to make any
# memory error or leak end the session with a report.
set -euo pipefail
game=${1:?usage: soak-test.sh TOWNGUARD SOAK_RUN [HOURS]}
soak=${2:?usage: soak-test.sh TOWNGUARD SOAK_RUN [HOURS]}
hours=${3:-${SOAK_HOURS:-0.5}}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/store-lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/townguard-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
store_fresh "$game" "$work/data"
# Auto play must outlast the session on the wall clock too.
"$game" --data-dir "$work/data" prefs set Key_AutoPlayTimeLeft string "$(stamp_from_now $((365 * 86400)))" >/dev/null
"$soak" "$work/data" "$hours"
