// The boosts, the reward requests and the effects on their own: a behaviour
// whose controller is gone (or a screen built without one) keeps its own
// work and asks nobody.
#include "game/ui/ShellTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/VideoTypes.h"
#include "game/battle/actors/ExplosionTypes.h"
#include "game/battle/board/AutoPlay.h"
#include "game/battle/board/BattleEffects.h"
#include "game/battle/board/RewardRequests.h"
#include "game/core/Consts.h"
#include "game/core/TimeManager.h"

#include <gtest/gtest.h>

namespace game::shelltest {
namespace {

using OwnBehaviours = ShellTest;

double AutoSecondsLeft() { return TimeManager::TotalSeconds(TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft)); }

TEST_F(OwnBehaviours, WithoutAHostTheBoostsStillFollowTheirTimes) {
    auto* autoPlay = Make("Title")->AddComponent<AutoPlay>();
    autoPlay->OnOneSecIsDone();
    EXPECT_FALSE(autoPlay->IsAutoPlayOn());

    TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, 20);
    TimeManager::AddTime(Consts::Key_FastPlayTimeLeft, 20);
    autoPlay->OnOneSecIsDone();
    EXPECT_TRUE(autoPlay->IsAutoPlayOn());
    EXPECT_TRUE(autoPlay->IsFastPlayOn());
    EXPECT_EQ(engine::Time::timeScale, 2.0f);
    // Nothing to open a popup on, nobody to pay the request.
    autoPlay->OnAutoClick();
    autoPlay->OnAutoAdsClick();
    EXPECT_FALSE(AdmobManager::Instance()->IsVideoDone);
    engine::Time::timeScale = 1.0f;
}

TEST_F(OwnBehaviours, WithoutAHostARequestIsTakenOnceAndPaysOnlyWhatNeedsNoBattle) {
    auto* rewards = Make("Title")->AddComponent<RewardRequests>();
    EXPECT_FALSE(rewards->PollVideo());

    EXPECT_TRUE(rewards->ShowVideo(VideoTypes::Gold, 900));
    EXPECT_FALSE(rewards->PollVideo()) << "no gold to grant, and no reload";
    EXPECT_FALSE(AdmobManager::Instance()->IsVideoDone);

    const double before = AutoSecondsLeft();
    EXPECT_TRUE(rewards->ShowVideo(VideoTypes::Auto, 20));
    EXPECT_FALSE(rewards->PollVideo());
    EXPECT_NEAR(AutoSecondsLeft() - before, 20 * 60.0, 1.0);
    EXPECT_FALSE(rewards->PollVideo()) << "paid once";

    // A kept reward with nobody to show it stays kept.
    RewardRequests::KeepReward(Consts::Key_PendingUnlockReward, Consts::Key_PendingUnlockRewardTime, 3);
    rewards->RestoreRewards();
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_PendingUnlockReward, -1), 3);
}

TEST_F(OwnBehaviours, WithoutTemplatesOrAPoolTheEffectsPlaceNothing) {
    engine::GameObject* obj = Make("Title");
    auto* effects = obj->AddComponent<BattleEffects>();
    engine::GameObject* target = Make("target");
    effects->AddHitEffect(obj->transform);
    effects->AddMuzzleEffect(obj->transform, 90.0f, 0.0f, 0.2f);
    for (ExplosionTypes type : {ExplosionTypes::FireBall, ExplosionTypes::Particle, ExplosionTypes::Rocket,
                                ExplosionTypes::Ground}) {
        EXPECT_EQ(effects->ExplosionTemplate(type), nullptr);
        EXPECT_EQ(effects->AddExplosion(obj->transform, type), nullptr);
    }
    // The common projectile's template is missing: a logged error, no crash.
    effects->Throw(obj->transform, 0, target->transform);
}

}  // namespace
}  // namespace game::shelltest
