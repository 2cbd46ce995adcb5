#pragma once

#include "engine/i18n/Message.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The battle as its panels, menus and tutorial see it.
//
// What the panels, the menus and the tutorial ask of the battle screen they
// sit on: open and close a popup, the refusal sound, a message, gold, the
// kept rewards, the reward request and the interstitial, the board's count
// and the pause. The
// battle controller implements it; each of them gets it from the scene that
// builds them and asks nobody else.
class PanelHost {
public:
    // Opens a popup and pauses the battle; nothing for a null popup.
    virtual void ShowPanel(engine::GameObject* obj) = 0;
    // Closes a popup; the battle resumes once no popup is open.
    virtual void HidePanel(engine::GameObject* obj) = 0;
    // The sound of a refusal that gives no reason.
    virtual void PlayRefusal() = 0;
    // A toast and a line in the log label, in the player's language.
    virtual void ShowMessage(const engine::Message& msg) = 0;
    // A grant of gold, with its flying gold text.
    virtual void AddGold(int gold) = 0;
    // A reward popup's reward is kept in the store under `key` (the moment it
    // was earned under `timeKey`) from its opening until it is paid, so a
    // game that ends in between offers it again at the next start.
    virtual void KeepReward(const char* key, const char* timeKey, int value) = 0;
    virtual void SettleReward(const char* key, const char* timeKey) = 0;
    // A reward request that pays `value` gold once it is watched and then
    // settles the reward kept under the two keys; false when none can be
    // made now.
    virtual bool ShowGoldVideo(int value, const char* key, const char* timeKey) = 0;
    virtual void ShowInterstitial() = 0;
    // The number of cards on the board.
    virtual int BoardCount() const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsAutoPlayOn() const = 0;

protected:
    ~PanelHost() = default;
};

}  // namespace game
