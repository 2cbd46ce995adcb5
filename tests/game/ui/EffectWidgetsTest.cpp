/*
 * Runs the small effect widgets frame by frame in a headless engine and checks what a player would
 * notice: label text, scale, colour, position, sound, and whether the object still exists. A test
 * builds a bare object, adds the widget and sets its fields before the first frame, because that
 * frame is when the start-up behaviour happens. Durations are turned into whole frames of fixed
 * length, so limits on time allow for about one frame of rounding. Objects that destroy themselves
 * are watched through handles, which turn false once the object is gone.
 */
#include "game/ui/ShellTestFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Consts.h"
#include "game/ui/DestroyAfterSecond.h"
#include "game/ui/ParticleLife.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/ScaleUpWhenVisible.h"
#include "game/ui/SoundPlayer.h"
#include "game/ui/UINumberRaiser.h"
#include "game/ui/UIParticle.h"
#include "game/ui/UpDownForever.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game::shelltest {
namespace {

using EffectWidgetsTest = ShellTest;

// ---- UINumberRaiser --------------------------------------------------------

TEST_F(EffectWidgetsTest, NumberRaiserCountsWithTheLargestStepShortOfTheTarget) {
    // Each step is a power of ten chosen from the distance still to go, upwards or downwards. From
    // 1234 to 0 the distance allows 1000 first, then 100 twice, 10 three times and 1 four times,
    // ten steps in all. A label already at its number never changes.
    struct Case {
        bool rich;
        std::string start;
        int number;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {true, "5", 3, {"4", "3"}},
        {true, "0", 1234, {"1000", "1100", "1200", "1210", "1220", "1230", "1231", "1232", "1233", "1234"}},
        {false, "1234", 0, {"234", "134", "34", "24", "14", "4", "3", "2", "1", "0"}},
        {false, "7", 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " -> " + std::to_string(c.number));
        engine::GameObject* obj = Make("lblGold");
        auto* label = obj->AddComponent<engine::Text>();
        label->SetRichText(c.rich);
        label->SetText(c.start);
        auto* raiser = obj->AddComponent<UINumberRaiser>();
        raiser->Number = c.number;

        // Only changes of the text are recorded, with the frame they came in. The 400 frames go
        // well past the ten steps of the longest case, so a step beyond the target would be caught
        // as well.
        std::vector<std::string> seen;
        std::vector<int> stepFrames;
        for (int frame = 1; frame <= 400; ++frame) {
            Frames(1);
            if (label->GetText() != (seen.empty() ? c.start : seen.back())) {
                seen.push_back(label->GetText());
                stepFrames.push_back(frame);
            }
        }
        // The test sets rich text on the label alone; the raiser has to pick the mode up from
        // there.
        EXPECT_EQ(raiser->IsRichLabel, c.rich);
        EXPECT_EQ(seen, c.steps);
        // One step per 0.2 s of game time.
        for (size_t i = 1; i < stepFrames.size(); ++i) {
            // A wait can only end on a frame, so the gap may miss 0.2 s by up to one frame.
            EXPECT_NEAR(static_cast<float>(stepFrames[i] - stepFrames[i - 1]) * Dt, 0.2f, Dt + 1e-4f);
        }
        engine::Destroy(obj);
        Frames(1);
    }
}

// The step has to be smaller than the distance, except for the final ones. From 0 the raiser
// therefore takes nine hundreds to 900, nine tens to 990 and ten ones to 1000: 9 + 9 + 10 = 28. A
// single step of 1000 would make the count 1.
TEST_F(EffectWidgetsTest, NumberRaiserTakesTwentyEightStepsFromZeroToAThousandInGameTime) {
    for (const float timeScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::timeScale = timeScale;
        engine::GameObject* obj = Make("lblGold");
        auto* label = obj->AddComponent<engine::Text>();
        label->SetText("0");
        auto* raiser = obj->AddComponent<UINumberRaiser>();
        raiser->Number = 1000;
        int frames = 0;
        int steps = 0;
        std::string last = "0";
        // The frame limit ends the loop if the label never arrives; the step count then reports
        // the failure.
        while (label->GetText() != "1000" && frames < 1000) {
            Frames(1);
            ++frames;
            if (label->GetText() != last) ++steps;
            last = label->GetText();
        }
        EXPECT_EQ(steps, 28);
        // The first step comes at once; each later one waits 0.2 s of game
        // time, rounded up to whole frames.
        const float gameTime = static_cast<float>(frames - 1) * Dt * timeScale;
        // 28 steps have 27 waits between them, at least 5.4 s of game time. The upper limit grants
        // each wait one extra frame, and at double time scale such a frame is worth twice as much
        // game time.
        EXPECT_GE(gameTime, 27 * 0.2f - 1e-3f);
        EXPECT_LE(gameTime, 27 * (0.2f + Dt * timeScale) + 1e-3f);
        engine::Destroy(obj);
        Frames(1);
    }
}

// ---- UIParticle and ParticleLife -------------------------------------------

class ParticleTest : public ShellTest {
protected:
    // The builder runs for each copy made from the template, so the counter tells how many
    // particles were ever emitted, including those already destroyed.
    ParticleTest()
        : particleTemplate("particle", [this](engine::GameObject& root) {
              root.AddComponent<engine::Image>()->color = engine::Color(1.0f, 0.5f, 0.25f, 1.0f);
              root.AddComponent<ParticleLife>();
              ++made;
          }) {}

    // The emitter's rectangle is 200 by 100 around (300, 600), so it spans x 200 to 400 and y 550
    // to 650. No frame runs in here: the caller can still change fields before the particle system
    // starts.
    UIParticle* MakeEmitter(bool burst) {
        emitter = Make("btnUpgrade");
        emitter->transform.SetPosition({300.0f, 600.0f, 0.0f});
        emitter->transform.size = {200.0f, 100.0f};
        auto* particle = emitter->AddComponent<UIParticle>();
        particle->ParticleTemplate = &particleTemplate;
        particle->IsBurst = burst;
        return particle;
    }
    // Particles are found below the emitter, so MakeEmitter has to be called first.
    std::vector<ParticleLife*> Lives() const {
        std::vector<ParticleLife*> out;
        emitter->GetComponentsInChildren(out);
        return out;
    }

    engine::Template particleTemplate;
    engine::GameObject* emitter = nullptr;
    int made = 0;
};

TEST_F(ParticleTest, StreamEmitsAboutTwiceCountPerSecond) {
    UIParticle* particle = MakeEmitter(false);
    // With a life of 100 s no particle dies during the test, which is what lets the total made be
    // compared with the number alive at the end.
    particle->LifeMin = particle->LifeMax = 100.0f;
    // Twenty seconds should bring about 200 particles; the limits leave 30 on either side for the
    // random gaps.
    Seconds(20.0f);
    // Random gaps from 0 to 1/5 s average 0.1 s: about 10 a second.
    EXPECT_GT(made, 170);
    EXPECT_LT(made, 230);
    particle->Play();
    EXPECT_EQ(made, static_cast<int>(Lives().size())) << "Play makes no burst in stream mode";
}

TEST_F(ParticleTest, BurstPlacesParticlesInTheRectangleAndFlingsThemOutwards) {
    UIParticle* particle = MakeEmitter(true);
    particle->CountPerSecond = 12;
    // Without this the first frame would fire a burst of its own and the count after Burst would
    // not be exactly 12.
    particle->PlayOnStart = false;
    Frames(1);
    EXPECT_EQ(made, 0);
    particle->Burst();
    ASSERT_EQ(made, 12);
    for (ParticleLife* life : Lives()) {
        const engine::Vec3 p = life->transform->Position();
        const float x = p.x - 300.0f;
        const float y = p.y - 600.0f;
        EXPECT_LE(std::abs(x), 100.0f);
        EXPECT_LE(std::abs(y), 50.0f);
        const float s = life->transform->localScale.x;
        EXPECT_GE(s, 0.1f);
        EXPECT_LE(s, 1.0f);
        const float lifeTime = life->StayDur;
        EXPECT_GE(lifeTime, 1.0f);
        EXPECT_LE(lifeTime, 3.0f);
        // Both fades are shares of the particle's own random life: a life of 2 s gives 0.2 s to
        // appear and 0.4 s to disappear.
        EXPECT_FLOAT_EQ(life->AppearDur, 0.1f * lifeTime);
        EXPECT_FLOAT_EQ(life->DisappearDur, 0.2f * lifeTime);
        EXPECT_FLOAT_EQ(life->Angle, -90.0f);
        EXPECT_FLOAT_EQ(life->Speed, 0.4f);
        // The squared distance from the centre over that of a corner, so 0 in the middle and 1 in
        // a corner. A particle at (100, 0) has 10000 / 12500 = 0.8 and must get a power between
        // 1.2 and 2.8: the further out, the harder the push.
        const float ratio = (x * x + y * y) / (50.0f * 50.0f + 100.0f * 100.0f);
        EXPECT_GE(life->BurstPower, 1.5f * ratio - 1e-4f);
        EXPECT_LE(life->BurstPower, 3.5f * ratio + 1e-4f);
        // The widget converts radians with 3.14, and the test has to do the same. With a more
        // exact pi the angle would differ by up to 0.09 degrees, far more than the tolerance.
        EXPECT_NEAR(life->BurstAngle, std::atan2(y, x) * 180.0f / 3.14f, 1e-3f);
    }
    // A count of zero is allowed and makes nothing.
    particle->CountPerSecond = 0;
    particle->Burst();
    EXPECT_EQ(made, 12);
}

// The count is left at its default, which is 5 per burst. The first frame fires one burst and Play
// adds exactly one more, while the second in between would have brought about ten particles had
// the stream been running.
TEST_F(ParticleTest, BurstModePlaysOnStartAndOnPlay) {
    UIParticle* particle = MakeEmitter(true);
    Frames(1);
    EXPECT_EQ(made, 5);
    Seconds(1.0f);
    EXPECT_EQ(made, 5) << "no stream in burst mode";
    particle->Play();
    EXPECT_EQ(made, 10);
}

TEST_F(ParticleTest, ParticleFadesInHoldsFadesOutDriftsAndIsDestroyed) {
    engine::GameObject* obj = engine::Instantiate(particleTemplate);
    obj->transform.SetPosition({100.0f, 100.0f, 0.0f});
    auto* life = obj->GetComponent<ParticleLife>();
    auto* image = obj->GetComponent<engine::Image>();
    // The three times follow one another: opaque at 0.2 s, held until 2.2 s, gone at 2.6 s. At 2.3
    // s a quarter of the 0.4 s fade-out has passed, hence an alpha of 0.75.
    life->AppearDur = 0.2f;
    life->StayDur = 2.0f;
    life->DisappearDur = 0.4f;
    // The raw pointers are no good once the particle removes itself, so the last two checks ask
    // the handle only.
    engine::Handle<engine::GameObject> handle(obj);

    Seconds(0.1f);
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.5f) << "the template's colour is kept";
    // Speed 4 per frame along 90 degrees (turned with 3.14, so x barely moves).
    EXPECT_NEAR(obj->transform.Position().y, 100.0f + 4.0f * 6.0f, 1e-2f);
    // Cosine of 90 degrees taken with 3.14 is about 0.0008, so six frames at speed 4 shift x by
    // only 0.02.
    EXPECT_NEAR(obj->transform.Position().x, 100.0f, 0.1f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Seconds(1.2f);  // 2.3 s: half way through the fade-out
    EXPECT_NEAR(image->color.a, 0.75f, 0.05f);
    Seconds(0.25f);
    EXPECT_TRUE(handle) << "alive at 2.55 s";
    Seconds(0.1f);
    EXPECT_FALSE(handle) << "gone by 2.65 s";
}

// ---- ScaleAndFade, ScaleUpWhenVisible, UpDownForever, DestroyAfterSecond ----

TEST_F(EffectWidgetsTest, ScaleAndFadePopsAndFadesAndPopsAgainOnEachPlay) {
    engine::GameObject* obj = Make("HitEffect");
    auto* renderer = obj->AddComponent<engine::SpriteRenderer>();
    // Transparent red is what the pop must overwrite; finding white after a frame shows that the
    // widget sets the whole colour, not just alpha.
    renderer->color = engine::Color(1.0f, 0.0f, 0.0f, 0.0f);
    auto* pop = obj->AddComponent<ScaleAndFade>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) pop->Play();  // the pool's hand-out
        Frames(1);
        const float s = obj->transform.localScale.x;
        EXPECT_GE(s, 0.49f - 0.05f);
        EXPECT_LE(s, 2.2f);
        EXPECT_EQ(renderer->color, engine::Color::White()) << "opaque white during the delay";
        Seconds(0.2f);
        EXPECT_LT(renderer->color.a, 1.0f);
        EXPECT_GT(renderer->color.a, 0.0f);
        // By now the round has run for about 0.47 s and both the fade and the growth are over. The
        // scale it stops at is random between 1.6 and 2.2, so only the range is checked.
        Seconds(0.25f);
        EXPECT_NEAR(renderer->color.a, 0.0f, 1e-3f);
        EXPECT_FALSE(pop->IsFading());
        EXPECT_GE(obj->transform.localScale.x, 1.6f - 1e-3f);
        EXPECT_LE(obj->transform.localScale.x, 2.2f + 1e-3f);
    }
}

TEST_F(EffectWidgetsTest, ScaleAndFadeRePlayedMidPopEndsWithOneTween) {
    engine::GameObject* obj = Make("GoldShine");
    // An Image this time, where the test before used a SpriteRenderer: the widget fades either
    // one.
    obj->AddComponent<engine::Image>();
    auto* pop = obj->AddComponent<ScaleAndFade>();
    pop->PlayWhenStart = false;
    Frames(1);
    EXPECT_EQ(obj->transform.localScale.x, 1.0f) << "waits for Play";
    pop->Play();
    Seconds(0.2f);
    // The second Play comes while the first pop is still growing. It must put the scale back to
    // its small start value within the call, which is why the scale is read with no frame in
    // between.
    pop->Play();
    const float restart = obj->transform.localScale.x;
    EXPECT_LE(restart, 0.77f + 1e-3f);
    // Long enough for the new pop to finish; it has to reach its full size and fade out just as an
    // undisturbed one does.
    Seconds(0.5f);
    EXPECT_GE(obj->transform.localScale.x, 1.6f - 1e-3f);
    EXPECT_NEAR(obj->GetComponent<engine::Image>()->color.a, 0.0f, 1e-3f);
}

TEST_F(EffectWidgetsTest, ScaleUpWhenVisibleWaitsOvershootsAndSettles) {
    engine::GameObject* obj = Make("Banner");
    auto* scaler = obj->AddComponent<ScaleUpWhenVisible>();
    scaler->Delay = 0.5f;
    Frames(1);
    // With the frame before it this makes about 0.42 s, still inside the delay, so the banner must
    // be waiting at a tenth of its size.
    Seconds(0.4f);
    EXPECT_NEAR(obj->transform.localScale.x, 0.1f, 1e-4f);
    float peak = 0.0f;
    // The overshoot lies somewhere between two resting values, so the peak is gathered frame by
    // frame; looking at the end alone would only show 1.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, obj->transform.localScale.x);
    }
    EXPECT_GT(peak, 1.0f) << "back-out easing overshoots";
    EXPECT_NEAR(obj->transform.localScale.x, 1.0f, 1e-4f);
}

TEST_F(EffectWidgetsTest, UpDownForeverBobsBetweenStartAndDistanceAbove) {
    engine::GameObject* obj = Make("hand");
    obj->transform.localPosition = {0.0f, 200.0f, 0.0f};
    auto* bob = obj->AddComponent<UpDownForever>();
    bob->Speed = 60.0f;  // one unit a frame
    Frames(1);
    EXPECT_FLOAT_EQ(obj->transform.localPosition.y, 199.0f) << "starts with one step down";
    float low = 1e9f;
    float high = -1e9f;
    // From 199 to 250 is 51 units, so at one unit a frame a round trip takes about 102 frames and
    // 300 frames hold almost three. The limits may be missed by one step, as the widget turns only
    // after a frame has moved it.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        low = std::min(low, obj->transform.localPosition.y);
        high = std::max(high, obj->transform.localPosition.y);
    }
    EXPECT_NEAR(low, 199.0f, 1.01f);
    EXPECT_NEAR(high, 250.0f, 1.01f);
}

TEST_F(EffectWidgetsTest, DestroyAfterSecondUsesItsTimeInGameTime) {
    struct Case {
        float setTime;  // 0: the default of 3 s
        float timeScale;
        float realSeconds;
    };
    // The last case sets 1.5 s at double time scale, so the object must be gone after 0.75 s of
    // real time.
    for (const Case c : {Case{0.0f, 1.0f, 3.0f}, Case{1.5f, 1.0f, 1.5f}, Case{1.5f, 2.0f, 0.75f}}) {
        SCOPED_TRACE(c.realSeconds);
        engine::Time::timeScale = c.timeScale;
        engine::GameObject* obj = Make("GoldToText");
        auto* timer = obj->AddComponent<DestroyAfterSecond>();
        if (c.setTime > 0.0f) timer->SetTime(c.setTime);
        engine::Handle<engine::GameObject> handle(obj);
        // Looks once 0.05 s before the due time and once 0.05 s after it, which pins the moment
        // down without depending on the exact frame.
        Seconds(c.realSeconds - 0.05f);
        EXPECT_TRUE(handle);
        Seconds(0.1f);
        EXPECT_FALSE(handle);
    }
}

// ---- SoundPlayer ----------------------------------------------------------------

std::shared_ptr<engine::AudioClip> TestClip(const char* name) {
    // 44100 samples at a rate of 44100 last one second, so a clip that was started is still
    // playing when a check follows a frame later.
    return engine::AudioClip::FromSamples(std::vector<int16_t>(44100, 1000), 44100, 1, name);
}

TEST_F(EffectWidgetsTest, SoundPlayerPlaysOnlyWithSoundOn) {
    struct Case {
        bool soundOn;
        bool playAtStart;
        bool playsAtStart;
    };
    // Playing at the start needs both the sound setting and the flag; each of the two refusals has
    // one of them missing.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.soundOn << c.playAtStart);
        engine::Prefs::SetBool(Consts::Key_SoundOn, c.soundOn);
        engine::GameObject* obj = Make("Hero");
        auto* player = obj->AddComponent<SoundPlayer>();
        player->SoundClip = TestClip("throw");
        player->Volumn = 0.4f;
        player->PlayAtStart = c.playAtStart;
        Frames(1);
        auto* source = obj->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << "a source is added for the clip";
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_EQ(source->IsPlaying(), c.playsAtStart);
        // Silences whatever the start began, so the next check sees the effect of Play alone.
        source->Stop();
        player->Play();
        EXPECT_EQ(source->IsPlaying(), c.soundOn);
        if (c.soundOn) {
            EXPECT_FLOAT_EQ(source->volume, 0.4f);
        }
        engine::Destroy(obj);
        Frames(1);
    }
}

TEST_F(EffectWidgetsTest, SoundPlayerWithClipArgumentAndWithNothingToPlay) {
    engine::GameObject* silent = Make("Explosion");
    // A player with no clip must not add an audio source when it starts.
    silent->AddComponent<SoundPlayer>();
    Frames(1);
    EXPECT_EQ(silent->GetComponent<engine::AudioSource>(), nullptr);

    auto boom = TestClip("boom");
    // Play with a clip works on a player that has none of its own: the source is added at this
    // point and keeps the clip it was given.
    silent->GetComponent<SoundPlayer>()->Play(boom);
    auto* source = silent->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, boom);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace game::shelltest
