#pragma once

#include "engine/core/Behaviour.h"
#include "game/ui/PanelHostHandle.h"

namespace game {

// The unlock reward popup "pnlUnlockReward" it sits on: a first-made hero
// index pays a plain reward, or three times as much through a reward request.
// The reward is kept in the store while the popup is open.
class UnlockRewardPanel final : public engine::Behaviour {
public:
    PanelHostHandle Host;

    // Opens the popup for a newly made hero index.
    void ShowUnlockReward(int index);
    void OnGetForUnlockClick();
    void OnGetAdsForUnlockClick();

private:
    // The triple amount of the index on display, held from the moment the
    // popup opens: the triple button pays this popup's index even if the
    // stored index moves on, or another popup's request comes in between.
    int _tripleReward = 0;
};

}  // namespace game
