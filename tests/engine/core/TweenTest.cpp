// Tweens, sequences and delayed calls run in game time and stop quietly
// when their target goes.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Ease.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndOutBackOvershoots) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutSine, Ease::OutBack, Ease::InOutQuad, Ease::OutCubic}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f) << "out-back passes its end before settling";
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f) << "the default easing slows towards the end";
}

TEST_F(TweenTest, KillingASequenceWithoutCompletingSkipsTheRestAndItsCallbacks) {
    auto* go = GameObject::Create("a");
    int callbacks = 0;
    bool completed = false;
    Sequence seq = Sequence::Create();
    seq.Append(Tween::Scale(go->transform, 2.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++callbacks; })
        .Append(Tween::LocalMoveY(go->transform, 5.0f, 0.5f))
        .OnComplete([&] { completed = true; });
    engine.Frames(45);  // 0.75 s: scaled, inside the interval
    EXPECT_NEAR(go->transform.localScale.x, 2.0f, 1e-4f);
    seq.Kill();
    engine.Frames(120);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(go->transform.localPosition.y, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, DelayIntervalAndCallbackLandAtTheirTimes) {
    auto* go = GameObject::Create("a");
    std::vector<double> at;
    Sequence::Create()
        .AppendInterval(0.5f)
        .AppendCallback([&] { at.push_back(Time::timeAsDouble); })
        .Append(Tween::LocalMoveX(go->transform, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetDelay(0.5f)
        .OnComplete([&] { at.push_back(Time::timeAsDouble); });
    engine.Frames(120);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(at[1], 1.5, 1.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(go->transform.localPosition.x, 1.0f);
}

TEST(TweenDelayedCall, FiresOnceInGameTimeUnlessItsTargetIsGone) {
    struct Case {
        const char* name;
        float seconds;
        float timeScale;
        bool destroyTarget;
        double expectedAt;  // < 0: never
    };
    const Case cases[] = {
        {"one second", 1.0f, 1.0f, false, 1.0},
        {"twice as fast", 1.0f, 2.0f, false, 0.5},
        {"no wait: the next tween update", 0.0f, 1.0f, false, 1.0 / 60},
        {"target destroyed first", 1.0f, 1.0f, true, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        Time::timeScale = c.timeScale;
        auto* go = GameObject::Create("a");
        std::vector<double> at;
        Tween::DelayedCall(c.seconds, [&] { at.push_back(Time::unscaledTime); }).SetTarget(go);
        if (c.destroyTarget) Destroy(go);
        local.Frames(120);
        Time::timeScale = 1.0f;
        if (c.expectedAt < 0) {
            EXPECT_TRUE(at.empty());
        } else {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_NEAR(at[0], c.expectedAt, 1.0 / 60 + 1e-6);
        }
    }
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsQuietly) {
    auto* go = GameObject::Create("a");
    bool completed = false;
    Tween tween = Tween::Move(go->transform, {5, 5, 0}, 1.0f).OnComplete([&] { completed = true; });
    engine.Frames(10);
    Destroy(go);
    engine.Frames(120);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

}  // namespace
