/*
 * Checks how a particle emitter starts, stops, ages, moves and colours its particles, by stepping
 * whole frames of a fixed length so that expected counts, times and positions can be worked out by
 * hand. Each run builds an Engine first, then seeds the static random generator, then creates its
 * emitters from one still baseline and changes only the settings it is about. Settings made
 * between creation and the first frame still count, because automatic play begins only once frames
 * run. Particles are read back through the emitter after stepping.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One step of engine.Frames, 1/60 s, so n frames should advance playback by n * kDt.
constexpr float kDt = Engine::HeadlessFrameTime;

// A still, deterministic emitter: 60 per second is one particle a frame.
ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
    auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->rateOverTime = 60.0f;
    // Half a second is 30 frames, so at one particle a frame about 30 are alive at once in a
    // steady state.
    ps->startLifetime = 0.5f;
    ps->startSpeed = 0.0f;
    ps->duration = 1.0f;
    return ps;
}

TEST(ParticleSystemTest, PlaysOnAwakeUnlessToldNotTo) {
    Engine engine;
    Random::InitState(1);
    auto* autoPlay = MakeSystem("auto");
    auto* manual = MakeSystem("manual");
    manual->playOnAwake = false;  // set after AddComponent, before the first frame
    engine.Frames(10);
    EXPECT_TRUE(autoPlay->IsPlaying());
    // The tolerance of one allows for rounding when the rate is added up over frames.
    EXPECT_NEAR(autoPlay->ParticleCount(), 10, 1);
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_EQ(manual->ParticleCount(), 0);
}

TEST(ParticleSystemTest, PlayStopClearAndPlaybackTime) {
    Engine engine;
    Random::InitState(1);
    auto* ps = MakeSystem("fx");
    ps->playOnAwake = false;
    ps->Play();
    engine.Frames(15);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->time, 15 * kDt, 1e-4f);
    const int emitted = ps->ParticleCount();
    EXPECT_NEAR(emitted, 15, 1);

    // Stop keeps what is out; it fades by itself, and playback time resets.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->time, 0.0f);
    engine.Frames(5);
    EXPECT_EQ(ps->time, 0.0f);
    EXPECT_GT(ps->ParticleCount(), 0);
    EXPECT_LE(ps->ParticleCount(), emitted);
    // With the five frames above, 35 frames or about 0.58 s have passed since Stop, beyond the 0.5
    // s lifetime of even the youngest particle.
    engine.Frames(30);  // past every particle's lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    engine.Frames(5);
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying()) << "Clear removes particles, it does not stop";
}

TEST(ParticleSystemTest, LoopingWrapsAndOneShotEndsWhenItsLastParticleIsGone) {
    Engine engine;
    Random::InitState(1);
    auto* looping = MakeSystem("loop");
    auto* once = MakeSystem("once");
    once->loop = false;
    once->burstCount = 20;
    // With no steady rate, the burst is the only source, so the counts below can be exact.
    once->rateOverTime = 0.0f;
    engine.Frames(1);
    EXPECT_EQ(once->ParticleCount(), 20) << "the burst comes at the start of the cycle";
    engine.Frames(80);  // 81 frames = 1.35 s into one-second cycles
    EXPECT_TRUE(looping->IsPlaying());
    // 1.35 s less one full cycle of 1 s leaves 0.35 s.
    EXPECT_NEAR(looping->time, 81 * kDt - 1.0f, 1e-3f);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->ParticleCount(), 0);
    // Running out leaves time at the end of the cycle, unlike Stop, which sets it back to zero.
    EXPECT_EQ(once->time, once->duration);

    // A finished one-shot plays again from the start.
    once->Play();
    engine.Frames(1);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_EQ(once->ParticleCount(), 20);
}

TEST(ParticleSystemTest, ChildSystemsRunOnTheirOwnUnlessAskedWithChildren) {
    Engine engine;
    Random::InitState(1);
    auto* parent = MakeSystem("parent");
    auto* child = MakeSystem("child", parent->transform);
    auto* grandchild = MakeSystem("grandchild", child->transform);
    for (auto* ps : {parent, child, grandchild}) ps->playOnAwake = false;

    parent->Play();
    engine.Frames(3);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCount(), 0);

    child->Play();
    parent->Stop();
    EXPECT_TRUE(child->IsPlaying()) << "stopping the parent leaves the child alone";

    parent->Play(true);
    // The flag reaches the whole subtree, not just direct children.
    EXPECT_TRUE(grandchild->IsPlaying());
    engine.Frames(3);
    parent->Stop(true);
    for (auto* ps : {parent, child, grandchild}) EXPECT_FALSE(ps->IsPlaying());
    // Stop leaves live particles out, and three frames are too few for them to expire, so Clear
    // has to remove them.
    parent->Clear(true);
    for (auto* ps : {parent, child, grandchild}) EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesLiveInWorldSpaceAndFade) {
    Engine engine;
    Random::InitState(1);
    auto* ps = MakeSystem("fx");
    ps->playOnAwake = false;
    ps->transform->localPosition = {5, 5, 0};
    ps->startSpeed = 1.0f;
    ps->direction = 0.0f;
    ps->spreadAngle = 0.0f;  // straight along +x
    ps->startLifetime = 1.0f;
    ps->startColor = Color(1, 0, 0, 1);
    // Emit works without Play and fixes the particle's start at the emitter's position of this
    // moment, (5, 5).
    ps->Emit(1);
    ps->transform->localPosition = {-5, -5, 0};  // the emitter moves away; the particle does not follow
    engine.Frames(30);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const auto& p = ps->Particles()[0];
    // Speed 1 for 30 frames is 0.5 units, so x goes from 5 to 5.5; at half its lifetime, alpha has
    // fallen from 1 to 0.5.
    EXPECT_NEAR(p.position.x, 5.5f, 1e-3f);
    EXPECT_NEAR(p.position.y, 5.0f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f) << "unset end colour fades the start colour out";
    EXPECT_EQ(p.color.r, 1.0f);
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [](uint32_t seed) {
        Engine engine;
        Random::InitState(seed);
        auto* ps = MakeSystem("fx");
        ps->startSpeed = {1.0f, 3.0f};
        ps->radius = 0.5f;
        ps->startLifetime = {0.5f, 1.0f};
        engine.Frames(20);
        return ps->Particles();
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    // The loop below indexes b by a's size, so a mismatch must end the test here.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool anyDifferent = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
        // Another seed may give another count, hence the bound on c; one differing position is
        // enough.
        if (i < c.size() && !(a[i].position == c[i].position)) anyDifferent = true;
    }
    EXPECT_TRUE(anyDifferent);
}

// A particle's look is the one the last step gave it, however late it is
// read; a spent, stopped system still wakes for a particle emitted by hand.
TEST(ParticleSystemTest, LooksFollowTheLastStepAndEmitWakesASpentSystem) {
    Engine engine;
    Random::InitState(1);
    auto* ps = MakeSystem("fx");
    ps->playOnAwake = false;
    ps->startSpeed = 1.0f;
    ps->direction = 0.0f;
    ps->spreadAngle = 0.0f;
    ps->startLifetime = 1.0f;
    ps->startColor = Color(1, 0, 0, 1);
    ps->Emit(1);
    engine.Frames(30);
    ps->startColor = Color(0, 0, 1, 1);  // after the step: not seen until the next
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_EQ(ps->Particles()[0].color.r, 1.0f);
    EXPECT_NEAR(ps->Particles()[0].color.a, 0.5f, 1e-3f);
    engine.Frames(1);
    // Colour is worked out again at each step from the emitter's current startColor, so a particle
    // already out changes from red to blue.
    EXPECT_EQ(ps->Particles()[0].color.r, 0.0f);
    EXPECT_EQ(ps->Particles()[0].color.b, 1.0f);

    engine.Frames(60);  // spent and stopped
    ASSERT_EQ(ps->ParticleCount(), 0);
    ASSERT_FALSE(ps->IsPlaying());
    ps->Emit(1);
    // Read before any frame runs, so the difference below covers exactly 30 steps at speed 1, or
    // 0.5 units.
    const float born = ps->Particles()[0].position.x;
    engine.Frames(30);
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_NEAR(ps->Particles()[0].position.x - born, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
