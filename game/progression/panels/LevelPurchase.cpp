#include "game/progression/panels/LevelPurchase.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/progression/GoldMath.h"

namespace game {

bool LevelPurchase::BuyLevel(std::string_view levelKey, int level, int price) {
    DataManager* store = DataManager::Instance();
    if (store->Gold() < price || !GoldMath::CanRaise(level)) return false;
    // Both writes land in the same commit at the end of the frame.
    store->SetGold(GoldMath::Sub(store->Gold(), price));
    engine::Prefs::SetInt(levelKey, level + 1);
    return true;
}

int LevelPurchase::CountPanelClose() {
    const int count = GoldMath::Add(engine::Prefs::GetInt(Consts::Key_UpgradeCloseCount, 0), 1);
    engine::Prefs::SetInt(Consts::Key_UpgradeCloseCount, count);
    return count;
}

}  // namespace game
