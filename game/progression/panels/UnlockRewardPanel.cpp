/*
 * Shows the reward for a hero index and pays it in one of two ways. Opening hands the reward to
 * the host to keep under two keys and fixes the triple amount; the plain button then pays and
 * settles under those keys at once, while the triple button passes them on with its video request.
 * Without a host, neither button does anything.
 */
#include "game/progression/panels/UnlockRewardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/progression/Formulas.h"
#include "game/ui/AutoClose.h"
#include "game/ui/UiKit.h"

#include <string>

namespace game {

void UnlockRewardPanel::ShowUnlockReward(int index) {
    PanelHost* host = Host.Get();
    if (host) {
        host->ShowPanel(gameObject);
        host->KeepReward(Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime, index);
    }
    const int reward = Formulas::UnlockReward(index);
    _tripleReward = Formulas::TripleReward(reward);
    if (auto* autoClose = gameObject->GetComponent<AutoClose>()) autoClose->RunWhile(host && host->IsAutoPlayOn());
    if (engine::GameObject* icon = gameObject->Find("content/imgIcon")) {
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = GameManager::GetUnitSprite(index);
    }
    UiKit::SetLabel(*gameObject, "btnGet/lbl", std::to_string(reward));
    UiKit::SetLabel(*gameObject, "btnGetAds/lbl", std::to_string(_tripleReward));
}

void UnlockRewardPanel::OnGetForUnlockClick() {
    PanelHost* host = Host.Get();
    if (!host) return;
    host->AddGold(Formulas::UnlockReward(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1)));
    host->SettleReward(Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime);
    host->HidePanel(gameObject);
}

void UnlockRewardPanel::OnGetAdsForUnlockClick() {
    PanelHost* host = Host.Get();
    // The popup closes only when the host returns true; otherwise it stays open and the plain
    // button can still be pressed.
    if (host && host->ShowGoldVideo(_tripleReward, Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime)) {
        host->HidePanel(gameObject);
    }
}

}  // namespace game
