/*
 * Runs a pop on two timers and a scale tween. Play sets the start scale, starts the tween, fills
 * both timers and wakes Update. Update spends the delay timer before the fade timer, passes the
 * share that remains to SetWhite as alpha, and goes idle once the fade timer is used up.
 */
#include "game/ui/ScaleAndFade.h"

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

void ScaleAndFade::Start() {
    if (PlayWhenStart) Play();
}

void ScaleAndFade::Play() {
    SetUpdateIdle(false);
    Sprite = gameObject;
    engine::Transform& tf = gameObject->transform;
    const float from = engine::Random::Range(0.7f * InitSpriteScale, 1.1f * InitSpriteScale);
    tf.localScale = {from, from, from};
    // A copy popped again before its last pop ended must not have two
    // tweens fighting over its scale.
    _scaleTween.Kill();
    // With the default SpriteScale of 2.0 this lands between 1.6 and 2.2; the growth spans delay
    // and fade together, so the object still grows while it fades.
    const float to = engine::Random::Range(0.8f * SpriteScale, 1.1f * SpriteScale);
    _scaleTween = engine::Tween::Scale(tf, to, FadeDelay + FadeDuration);
    SetWhite(1.0f);
    _fadeDelayChecker = FadeDelay;
    _fadeTimeChecker = FadeDuration;
    if (engine::ParticleSystem* particle = Particle.Get()) particle->Play();
}

void ScaleAndFade::SetWhite(float alpha) {
    engine::GameObject* target = Sprite.Get();
    if (!target) return;
    const engine::Color white = engine::Color::White().WithAlpha(std::clamp(alpha, 0.0f, 1.0f));
    // The kept renderer counts only while the target is the object it was looked up on.
    engine::SpriteRenderer* renderer = _paintedObject.Get() == target ? _paintedRenderer.Get() : nullptr;
    if (!renderer) {
        renderer = target->GetComponent<engine::SpriteRenderer>();
        _paintedObject = target;
        _paintedRenderer = renderer;
    }
    if (renderer) {
        renderer->color = white;
    } else if (auto* image = target->GetComponent<engine::Image>()) {
        image->color = white;
    }
}

void ScaleAndFade::Update() {
    // Faded out: idle until the next Play.
    if (_fadeTimeChecker <= 0.0f) {
        SetUpdateIdle(true);
        return;
    }
    const float dt = engine::Time::deltaTime;
    if (_fadeDelayChecker > 0.0f) {
        _fadeDelayChecker -= dt;
        return;
    }
    _fadeTimeChecker -= dt;
    // The last step can take the timer below zero; SetWhite clamps that to alpha 0.
    SetWhite(_fadeTimeChecker / FadeDuration);
}

}  // namespace game
