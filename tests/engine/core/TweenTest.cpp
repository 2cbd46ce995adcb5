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
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Makes tweens and sequences against a real engine, steps it by a counted number of frames, and
// compares values, callback times or firing order with what those frame times add up to. Tests on
// the fixture get an engine of their own, while the table-driven ones build a new engine for each
// row, so expected times and frames count from that row's start. Handles are kept where a test has
// to delay, kill or query a tween after making it.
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
    // The overshoot lies inside the range, so the curve is sampled at 101 points; its two ends
    // alone would not show it.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f) << "out-back passes its end before settling";
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f) << "the default easing slows towards the end";
}

TEST_F(TweenTest, KillingASequenceWithoutCompletingSkipsTheRestAndItsCallbacks) {
    auto* go = GameObject::Create("a");
    int callbacks = 0;
    bool completed = false;
    Sequence seq = Sequence::Create();
    // Scaling takes 0 to 0.5 s, the interval runs to 1.0 s where the callback is due, and the move
    // would end at 1.5 s.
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
    // The delay shifts the whole sequence: 0.5 s of delay plus the 0.5 s interval puts the
    // callback at 1.0 s, and the 0.5 s move puts completion at 1.5 s.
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
        // Unscaled time is recorded, so a one-second wait at scale 2 shows up at 0.5 s.
        Tween::DelayedCall(c.seconds, [&] { at.push_back(Time::unscaledTime); }).SetTarget(go);
        if (c.destroyTarget) Destroy(go);
        local.Frames(120);
        // The scale is static and outlives the local engine. It is put back before the checks
        // because a failed ASSERT returns from the test at once.
        Time::timeScale = 1.0f;
        if (c.expectedAt < 0) {
            EXPECT_TRUE(at.empty());
        } else {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_NEAR(at[0], c.expectedAt, 1.0 / 60 + 1e-6);
        }
    }
}

// Delayed calls wait in a queue rather than being stepped every frame; each
// must still fire in the frame that adding up its frame times one by one
// reaches its delay, however the frame time changes.
TEST(TweenDelayedCall, FiresInTheFrameItsAddedUpFrameTimesReachItsDelay) {
    struct Case {
        const char* name;
        std::function<float(int)> frameTime;  // of frame i
    };
    const Case cases[] = {
        {"steady", [](int) { return 1.0f / 60; }},
        {"fast play from frame 40", [](int i) { return i < 40 ? 1.0f / 60 : 2.0f / 60; }},
        {"a new frame time every frame", [](int i) { return (10.0f + static_cast<float>(i % 7)) / 1000.0f; }},
        {"paused for a while", [](int i) { return i >= 20 && i < 50 ? 0.0f : 1.0f / 60; }},
    };
    const float waits[] = {0.0f, 0.1f, 7.0f / 60, 0.5f, 1.0f, 1.7f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        // One slot for each call: the first six for those made at the start, the last six for
        // those made at frame 15. A call that never fires leaves its -1.
        std::vector<int> fired(2 * std::size(waits), -1);
        int frame = 0;
        // Half made before the first frame, half at frame 15.
        const auto make = [&](size_t first) {
            for (size_t k = 0; k < std::size(waits); ++k) {
                // The slot number is copied into the callback because the loop is over when it
                // runs; the frame is held by reference so that it reads the frame of firing.
                Tween::DelayedCall(waits[k], [&fired, &frame, i = first + k] { fired[i] = frame; });
            }
        };
        make(0);
        std::vector<float> times(2 * std::size(waits), 0.0f);
        std::vector<int> expected(2 * std::size(waits), -1);
        for (frame = 0; frame < 200; ++frame) {
            if (frame == 15) make(std::size(waits));
            const float dt = c.frameTime(frame);
            for (size_t i = 0; i < times.size(); ++i) {
                if (i >= std::size(waits) && frame < 15) continue;
                if (expected[i] >= 0) continue;
                // The sum is kept in float, one frame at a time, because several waits end right
                // on a frame boundary and rounding decides the frame. In the paused case a 0.5 s
                // wait made at the start needs 30 moving frames, 20 before the pause and 10 after
                // it, so it ends near frame 59 instead of 29.
                times[i] += dt;
                if (times[i] >= waits[i % std::size(waits)]) expected[i] = frame;
            }
            local.Frame(dt);
        }
        EXPECT_EQ(fired, expected);
    }
}

// Callbacks of one frame run in the order their tweens were made, whether a
// tween moves something or only waits; a wait given a new delay, killed, or
// completed early is honoured.
TEST_F(TweenTest, WaitsAndMovesOfOneFrameFinishInTheOrderTheyWereMade) {
    auto* go = GameObject::Create("a");
    std::vector<std::string> journal;
    const auto note = [&journal](const char* what) { return [&journal, what] { journal.push_back(what); }; };
    Tween::Move(go->transform, {1, 0, 0}, 0.5f).OnComplete(note("move 1"));
    Tween::DelayedCall(0.5f, note("wait 1"));
    Tween::Scale(go->transform, 2.0f, 0.5f).OnComplete(note("scale"));
    Tween::DelayedCall(0.5f, note("wait 2"));
    Tween later = Tween::DelayedCall(0.5f, note("later"));
    Tween killed = Tween::DelayedCall(0.25f, note("killed"));
    Tween early = Tween::DelayedCall(5.0f, note("early"));
    engine.Frames(3);
    later.SetDelay(0.5f);  // now one second in all
    killed.Kill();
    engine.Frames(3);
    // Completing early runs the callback long before its 5 s are up, which is why "early" heads
    // the journal although it was made last.
    early.Kill(true);
    engine.Frames(27);  // 33 frames: past half a second
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "move 1", "wait 1", "scale", "wait 2"}));
    // That makes 63 frames, just past the one second that "later" now waits.
    engine.Frames(30);
    EXPECT_EQ(journal.back(), "later");
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsQuietly) {
    auto* go = GameObject::Create("a");
    bool completed = false;
    Tween tween = Tween::Move(go->transform, {5, 5, 0}, 1.0f).OnComplete([&] { completed = true; });
    engine.Frames(10);
    Destroy(go);
    // Two seconds is well past the tween's one-second end, so a completion that survived the
    // destroyed target would be seen.
    engine.Frames(120);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

}  // namespace
