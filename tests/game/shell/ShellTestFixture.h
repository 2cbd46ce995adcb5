#pragma once

#include "engine/clock/Clock.h"
#include "engine/clock/FakeClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::shelltest {

// A headless engine with a store in a fresh folder, a fake clock and a seeded
// generator; frames run at the fixed headless frame time.
class ShellTest : public ::testing::Test {
protected:
    static constexpr float Dt = engine::Engine::HeadlessFrameTime;

    ShellTest() {
        std::string error;
        store = engine::PrefStore::Open(dir.Path(), error);
        EXPECT_NE(store, nullptr) << error;
        engine::Prefs::Attach(store.get());
        engine::Clock::SetCurrent(&clock);
        engine::Random::InitState(20240611u);
        engine::SceneManager::ResetState();
        engine::Resources::ClearTemplates();
    }
    ~ShellTest() override {
        engine::Prefs::Attach(nullptr);
        engine::Clock::SetCurrent(nullptr);
        engine::Resources::ClearTemplates();
    }

    void Frames(int n) { engine.Frames(n); }
    // Frames covering `seconds` of real time at the headless frame time.
    void Seconds(float seconds) { engine.Frames(static_cast<int>(seconds / Dt + 0.5f)); }

    static engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? &parent->transform : nullptr);
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::FakeClock clock;
    // Last, so it goes first: objects are removed while store and clock exist.
    engine::Engine engine;
};

}  // namespace game::shelltest
