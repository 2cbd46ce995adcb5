#pragma once

#include <cstdint>

namespace game {

// What a stage number means. The battle and the store count stages from 0;
// every screen shows the number plus 1. The battle, its spawner and the
// "InGame" screen all ask here, so they cannot disagree about which stage is
// played or which one brings the boss.
class StageRules {
public:
    static constexpr int BossEvery = 10;

    // Every tenth stage, shown as 10, 20, ..., brings a boss.
    static constexpr bool IsBoss(int64_t stage) { return stage % BossEvery == BossEvery - 1; }
    // The number a screen shows for a stage.
    static constexpr int Shown(int stage) { return stage + 1; }
    // The stage the next battle plays: the saved one, 0 on a fresh store.
    static int Saved();
};

}  // namespace game
