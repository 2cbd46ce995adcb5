#!/bin/sh
# Prepares a late-game store in DIR: stage 14, a board of merged heroes up to
# index 13 (explosive heroes 10, 11 and 13 among them), auto play long over.
# docs/battle-screenshot.sh plays it for the README picture; the long-play
# checks play an hour on it.
#   docs/late-store.sh path/to/townguard DIR
set -e
game=$1
data=$2
set_pref() { "$game" --data-dir "$data" prefs set "$@" >/dev/null; }

set_pref Key_TutorialDone bool true
set_pref Key_TutorialIndex int 7
set_pref Key_Gold int 48750
set_pref Key_CurrentStage int 13
set_pref Key_UnlockedIndex int 13
# index x y: two rows of strong heroes in front, weaker friends behind.
i=0
for card in "13 150 570" "12 290 585" "11 430 575" "13 570 565" \
            "10 110 480" "9 220 470" "11 340 490" "9 460 475" "10 600 485" \
            "8 160 380" "7 280 395" "8 400 370" "6 520 390" "7 620 360" \
            "5 100 290" "4 230 300" "6 350 285" "3 480 295" "5 600 280"; do
    set -- $card
    set_pref "Key_MergingBladesFormat$i" int "$1"
    set_pref "Key_MergingBladesPosXFormat$i" float "$2"
    set_pref "Key_MergingBladesPosYFormat$i" float "$3"
    i=$((i + 1))
done
set_pref Key_HeroCount int "$i"
set_pref Key_PopulationLevel int 4
# Auto play ran out long ago (1 January 2000), so the board stays as laid out.
set_pref Key_AutoPlayTimeLeft string -8592549220854775808
