#pragma once

#include <string_view>

namespace game {

// The one way gold buys a level (a hero index's upgrade, the population or
// the summon level), and the closings of the two panels that sell them.
class LevelPurchase {
public:
    LevelPurchase() = delete;

    // One level of the stored level under `levelKey`, now `level`, bought for
    // `price`; false, with nothing spent, when the purse is short or the
    // level cannot grow.
    static bool BuyLevel(std::string_view levelKey, int level, int price);
    // One more closing of the upgrade or utility panel counted towards the
    // interstitial; the new count.
    static int CountPanelClose();
};

}  // namespace game
