/*
 * Update feeds the stream and Burst makes a whole batch, and both go through CreateParticle, which
 * copies the template, places the copy and fills in its ParticleLife. From then on the copy moves
 * and ends by itself; the emitter keeps no record of it. Start must run first, because it measures
 * the rectangle the particles are spread over.
 */
#include "game/ui/UIParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/ui/ParticleLife.h"

#include <cmath>

namespace game {

void UIParticle::Start() {
    _width = transform->size.x;
    _height = transform->size.y;
    if (IsBurst && PlayOnStart) Burst();
}

void UIParticle::Play() {
    if (IsBurst) Burst();
}

void UIParticle::Burst() {
    for (int i = 0; i < CountPerSecond; ++i) CreateParticle();
}

void UIParticle::Update() {
    if (IsBurst) return;
    // A count of 0 or less means no stream, rather than a gap of 1 / 0.
    if (CountPerSecond <= 0) return;
    _nextTime -= engine::Time::deltaTime;
    if (_nextTime > 0.0f) return;
    CreateParticle();
    // Adding to the overshoot, instead of starting from 0, keeps the average rate independent of
    // the frame length. At 5 a second the gap is between 0 and 0.2 seconds.
    _nextTime += engine::Random::Range(0.0f, 1.0f / static_cast<float>(CountPerSecond));
}

engine::GameObject* UIParticle::CreateParticle() {
    if (!ParticleTemplate) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*ParticleTemplate, transform);
    copy->SetActive(true);

    const float x = engine::Random::Range(0.0f, _width) - _width / 2.0f;
    const float y = engine::Random::Range(0.0f, _height) - _height / 2.0f;
    const engine::Vec3 centre = transform->Position();
    copy->transform.SetPosition({centre.x + x, centre.y + y, copy->transform.Position().z});

    auto* life = copy->GetComponent<ParticleLife>();
    if (!life) return copy;
    const float scale = engine::Random::Range(SizeMin, SizeMax);
    copy->transform.localScale = {scale, scale, scale};
    life->Angle = static_cast<float>(Angle);
    life->Speed = Speed;
    const float lifeTime = engine::Random::Range(LifeMin, LifeMax);
    // A lifeTime of 2 gives 0.2 seconds of fade-in, 2 of hold and 0.4 of fade-out, 2.6 in all.
    life->AppearDur = 0.1f * lifeTime;
    life->StayDur = lifeTime;
    life->DisappearDur = 0.2f * lifeTime;

    if (IsBurst) {
        // Particles far from the centre are flung harder, straight away from it.
        const float r = engine::Random::Range(1.5f, 3.5f);
        const float reach = (_height / 2.0f) * (_height / 2.0f) + (_width / 2.0f) * (_width / 2.0f);
        // The squared distance is divided by that of a corner: a corner particle gets r itself,
        // one halfway to it r / 4, and one at the centre 0.
        life->BurstPower = reach > 0.0f ? (x * x + y * y) * r / reach : 0.0f;
        // Uses the same 3.14 as ParticleLife, so turning back to radians gives the original
        // direction.
        life->BurstAngle = std::atan2(y, x) * 180.0f / 3.14f;
    }
    return copy;
}

}  // namespace game
