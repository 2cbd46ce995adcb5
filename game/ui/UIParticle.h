#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

// A 2D particle emitter for interface objects: copies of `ParticleTemplate`
// (which carries a ParticleLife) appear at random points of the emitter's
// rectangle, either as a steady stream or as a burst flung outwards.
class UIParticle : public engine::Behaviour {
public:
    const engine::Template* ParticleTemplate = nullptr;
    // Burst size; also sets the spacing of the stream, whose random gaps
    // average half of 1 / CountPerSecond (so about twice this many a second).
    int CountPerSecond = 5;
    // Drift direction of the particles, degrees.
    int Angle = -90;
    // Drift per frame of the particles.
    float Speed = 0.4f;
    float LifeMin = 1.0f;
    float LifeMax = 3.0f;
    float SizeMin = 0.1f;
    float SizeMax = 1.0f;
    // All at once and flung outwards, instead of a stream.
    bool IsBurst = false;
    // Burst once before the first frame (burst mode only).
    bool PlayOnStart = true;

    void Play();
    // Creates CountPerSecond particles whatever the mode.
    void Burst();

    void Start() override;
    void Update() override;

private:
    engine::GameObject* CreateParticle();

    float _width = 0.0f;
    float _height = 0.0f;
    float _nextTime = 0.0f;
};

}  // namespace game
