#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The two effect widgets the fighting code triggers on its objects: the
// one-shot SoundPlayer of heroes, hit sparks and explosions, and the
// ScaleAndFade pop of hit sparks and coins. An object without the widget
// is left as it is.
class ActorEffects {
public:
    ActorEffects() = delete;

    // Plays the object's SoundPlayer; says whether it has one.
    static bool PlayOwnSound(engine::GameObject& obj);
    static bool HasOwnSound(const engine::GameObject& obj);
    static void PlayPop(engine::GameObject& obj);
};

}  // namespace game
