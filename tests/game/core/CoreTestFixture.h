#pragma once

#include "engine/clock/Clock.h"
#include "engine/clock/FakeClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::coretest {

// A headless engine with a store in a fresh folder, a fake clock and a seeded
// generator, torn down in the reverse order.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        std::string error;
        store = engine::PrefStore::Open(dir.Path(), error);
        EXPECT_NE(store, nullptr) << error;
        engine::Prefs::Attach(store.get());
        engine::Clock::SetCurrent(&clock);
        engine::Random::InitState(20240611u);
        engine::SceneManager::ResetState();
        engine::Resources::ClearTemplates();
    }
    ~CoreTest() override {
        engine::Prefs::Attach(nullptr);
        engine::Clock::SetCurrent(nullptr);
        engine::Resources::ClearTemplates();
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::FakeClock clock;
    // Last, so it goes first: objects are removed while store and clock exist.
    engine::Engine engine;
};

}  // namespace game::coretest
