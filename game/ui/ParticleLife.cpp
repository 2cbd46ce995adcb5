#include "game/ui/ParticleLife.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace game {

namespace {
// The particles have always turned degrees with this constant, not pi.
constexpr float DegToRad = 3.14f / 180.0f;
}  // namespace

void ParticleLife::Start() {
    _image = gameObject->GetComponent<engine::Image>();
    if (engine::Image* image = _image.Get()) {
        _color = image->color;
        SetAlpha(0.0f);
    }
}

void ParticleLife::SetAlpha(float alpha) {
    if (engine::Image* image = _image.Get()) image->color = _color.WithAlpha(alpha);
}

void ParticleLife::Drift(float degrees, float distance) {
    const float a = degrees * DegToRad;
    const float own = transform->Rotation() * DegToRad;
    const float dx = std::cos(a) * distance;
    const float dy = std::sin(a) * distance;
    const engine::Vec3 p = transform->Position();
    // Turned with the particle, like a move in its own plane; depth unchanged.
    transform->SetPosition({p.x + dx * std::cos(own) - dy * std::sin(own), p.y + dx * std::sin(own) + dy * std::cos(own), p.z});
}

void ParticleLife::Update() {
    const float dt = engine::Time::deltaTime;
    _timeChecker += dt;
    const float t = _timeChecker;
    if (t < AppearDur) {
        SetAlpha(t / AppearDur);
    } else if (t < AppearDur + StayDur) {
        // Fully shown while held: the fade-in's last frame stops short of 1.
        SetAlpha(1.0f);
    } else if (t < AppearDur + StayDur + DisappearDur) {
        SetAlpha(1.0f - (t - AppearDur - StayDur) / DisappearDur);
    } else {
        // Still moves in this frame; gone at its end.
        engine::Destroy(gameObject);
    }

    Drift(Angle, Speed);
    if (BurstPower > 0.0f) {
        BurstPower -= dt;
        Drift(BurstAngle, BurstPower);
    }
}

}  // namespace game
