#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Tween.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}

namespace game {

// A pop: the object jumps to a random small scale, grows to a random large
// one and fades out at the end. Hit sparks, coins and merge shines use it;
// pooled copies are popped again by whoever hands them out.
class ScaleAndFade : public engine::Behaviour {
public:
    // The scaled object; Play sets it to this behaviour's own object.
    engine::Handle<engine::GameObject> Sprite;
    float FadeDuration = 0.3f;
    float FadeDelay = 0.1f;
    // Played with the pop, if set.
    engine::Handle<engine::ParticleSystem> Particle;
    float InitSpriteScale = 0.7f;
    float SpriteScale = 2.0f;
    bool PlayWhenStart = true;

    void Play();

    void Start() override;
    void Update() override;

    bool IsFading() const { return _fadeTimeChecker > 0.0f; }

private:
    // Colours the world sprite, or the interface image when there is none.
    void SetWhite(float alpha);
    // The sprite's renderer, kept while the sprite stays the same: the fade
    // sets its colour every frame.
    engine::Handle<engine::GameObject> _paintedObject;
    engine::Handle<engine::SpriteRenderer> _paintedRenderer;

    float _fadeDelayChecker = 0.0f;
    float _fadeTimeChecker = 0.0f;
    engine::Tween _scaleTween;
};

}  // namespace game
