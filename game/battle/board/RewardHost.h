#pragma once

namespace game {

// The battle as its reward requests see it: what a paid request or a kept reward opens or grants.
//
// The battle controller implements it; the requests get it from the scene
// that builds them.
class RewardHost {
public:
    virtual void AddGold(int gold) = 0;
    virtual void ShowGoldTeeth() = 0;
    virtual void ShowUnlockReward(int index) = 0;

protected:
    ~RewardHost() = default;
};

}  // namespace game
