#pragma once

#include "game/ads/VideoTypes.h"
#include "game/ui/PanelHost.h"

namespace engine {
class GameObject;
}

namespace game {

// The battle as its auto play sees it: the popups, the pause, the stock and the summon, the reward request.
//
// The battle controller implements it; the auto play gets it from the scene
// that builds it.
class AutoPlayHost : public PanelHost {
public:
    // The canvas child "Popups"; null when the screen has none.
    virtual engine::GameObject* FindPopups() const = 0;
    // The reward popups that close by themselves while auto play runs; null
    // where the screen has none.
    virtual engine::GameObject* GoldTeethPopup() const = 0;
    virtual engine::GameObject* UnlockPopup() const = 0;
    virtual bool IsPaused() const = 0;
    virtual int GetCurrentMaxPopulation() = 0;
    virtual int StockCount() const = 0;
    virtual void OnSummonClick() = 0;
    virtual bool ShowVideo(VideoTypes vt, int value) = 0;

protected:
    ~AutoPlayHost() = default;
};

}  // namespace game
