#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

// An engine with an event system and a "Canvas" root, for interface tests.
class UiTestScene : public ::testing::Test {
protected:
    // Declared before the engine so it outlives it.
    EventSystem events;
    Engine engine;
    GameObject* canvas = nullptr;

    UiTestScene() {
        engine.AddSubsystem(&events);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An image object centred at `pos` (canvas units) with the given rectangle.
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {100.0f, 100.0f}) {
        GameObject* go = GameObject::Create(name, &parent->transform);
        go->AddComponent<Image>();
        go->transform.size = size;
        go->transform.SetPosition(Vec3(pos));
        return go;
    }

    void Step() { engine.Frame(Engine::HeadlessFrameTime); }
};

}  // namespace engine::testing
