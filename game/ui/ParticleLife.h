#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

// One interface particle: fades in, holds, fades out and destroys its object,
// drifting a fixed step per frame and, after a burst, flung outwards by a
// push that decays with game time.
class ParticleLife : public engine::Behaviour {
public:
    float AppearDur = 0.3f;
    float StayDur = 2.0f;
    float DisappearDur = 0.8f;
    // Drift direction, degrees.
    float Angle = 90.0f;
    // Drift per frame.
    float Speed = 4.0f;
    // Direction of the outward fling, degrees.
    float BurstAngle = 0.0f;
    // Strength of the fling; decays by the frame time.
    float BurstPower = 0.0f;

    void Start() override;
    void Update() override;

    float Age() const { return _timeChecker; }

private:
    void SetAlpha(float alpha);
    // Moves by `distance` along `degrees` in the particle's own plane.
    void Drift(float degrees, float distance);

    float _timeChecker = 0.0f;
    engine::Handle<engine::Image> _image;
    engine::Color _color;
};

}  // namespace game
