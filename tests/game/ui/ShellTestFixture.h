#pragma once

#include "game/core/CoreTestFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game::shelltest {

// The core services' fixture (a headless engine, a store in a fresh folder,
// a fake clock, a seeded generator) with the helpers these tests share;
// frames run at the fixed headless frame time.
class ShellTest : public coretest::CoreTest {
protected:
    static constexpr float Dt = engine::Engine::HeadlessFrameTime;

    void Frames(int n) { engine.Frames(n); }
    // Frames covering `seconds` of real time at the headless frame time.
    void Seconds(float seconds) { engine.Frames(static_cast<int>(seconds / Dt + 0.5f)); }

    static engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent ? &parent->transform : nullptr);
    }
};

}  // namespace game::shelltest
