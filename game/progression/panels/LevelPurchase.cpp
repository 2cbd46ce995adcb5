#include "game/progression/panels/LevelPurchase.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/core/HeroKind.h"
#include "game/progression/GoldMath.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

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

int LevelPurchase::HeroLevel(int index) {
    // Asked at every throw: the keys of the hero indices are made once.
    static const std::array<std::string, HeroKind::Count> keys = [] {
        std::array<std::string, HeroKind::Count> made;
        for (int i = 0; i < HeroKind::Count; ++i) made[static_cast<size_t>(i)] = fmt::format(Consts::Key_UnitLevelFormat, i);
        return made;
    }();
    if (index >= 0 && index < HeroKind::Count) return engine::Prefs::GetInt(keys[static_cast<size_t>(index)], 0);
    char key[48];
    const auto end = fmt::format_to_n(key, sizeof key, Consts::Key_UnitLevelFormat, index);
    return engine::Prefs::GetInt(std::string_view(key, std::min(end.size, sizeof key)), 0);
}

}  // namespace game
