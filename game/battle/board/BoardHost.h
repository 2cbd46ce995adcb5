#pragma once

#include "game/battle/Battle.h"
#include "game/core/HeroKind.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

// The battle as its card board sees it: the fight the cards' heroes join, and what a merge sets off.
//
// What the board asks of the battle screen it lies on: the battle its
// heroes fight in, a hero's attack, the screen's sound, the unlock reward,
// the menus, the tutorial and the utility panel. The battle controller
// implements it; the board gets it from the scene that builds it.
class BoardHost : public Battle {
public:
    // The attack of `kind` at its upgrade level of this moment.
    virtual int HeroAttack(HeroKind kind) = 0;
    virtual void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volumn) = 0;
    // A hero index made for the first time: its reward popup.
    virtual void ShowUnlockReward(int index) = 0;
    // The menu buttons the unlocked index allows.
    virtual void CheckMenuUnlock() = 0;
    virtual void CheckTutorial() = 0;
    // The population label and the utility panel's rows.
    virtual void UpdatePopulation() = 0;
    virtual void OnCloseUtil() = 0;
};

}  // namespace game
