// The unlock reward popup: a first-made hero index pays a plain reward, or
// three times as much through a reward request.

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/VideoTypes.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/progression/Formulas.h"
#include "game/ui/AutoClose.h"
#include "game/ui/UiKit.h"

#include <string>

namespace game {

void Title::ShowUnlockReward(int index) {
    engine::GameObject* popup = PnlUnlockReward.Get();
    ShowPanel(popup);
    KeepReward(Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime, index);
    const int reward = GetUnlockReward(index);
    // Held from the moment the popup opens, so the triple button pays this
    // popup's index even if the stored index moves on.
    _videoValue = Formulas::TripleReward(reward);
    if (!popup) return;
    if (auto* autoClose = popup->GetComponent<AutoClose>()) autoClose->RunWhile(_isAutoPlayOn);
    if (engine::GameObject* icon = popup->Find("content/imgIcon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = GameManager::GetUnitSprite(index);
    }
    UiKit::SetLabel(*popup, "btnGet/lbl", std::to_string(reward));
    UiKit::SetLabel(*popup, "btnGetAds/lbl", std::to_string(_videoValue));
}

void Title::OnGetForUnlockClick() {
    AddGold(GetUnlockReward(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1)));
    SettleReward(Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime);
    HidePanel(PnlUnlockReward.Get());
}

void Title::OnGetAdsForUnlockClick() {
    if (ShowVideoSettling(_videoValue, Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime)) {
        HidePanel(PnlUnlockReward.Get());
    }
}

}  // namespace game
