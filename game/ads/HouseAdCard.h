#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class HouseInterstitialAd;
}

namespace game {

// The full-screen advertisement the desktop's house-ad service shows: a card
// over the whole battle screen that the player closes with its button or the
// back key. With no window to look at (a headless run), it closes itself after
// a second of game time so scripted runs go on.
class HouseAdCard : public engine::Behaviour {
public:
    static constexpr float HeadlessCloseTime = 1.0f;

    // Builds the card as the topmost child of the current canvas; nullptr
    // when there is no canvas to show it on.
    static HouseAdCard* Open(engine::HouseInterstitialAd& ad);

    void Update() override;
    // The close button and the back key: takes the advertisement down.
    void Close();

private:
    engine::HouseInterstitialAd* _ad = nullptr;
    float _shownFor = 0.0f;
    bool _closed = false;
};

}  // namespace game
