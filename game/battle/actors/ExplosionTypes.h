#pragma once

namespace game {

// The explosion an explosive projectile leaves; each has its own template on
// the controller (FireBallExplosion, ParticleExplosion, RocketExplosion,
// GroundExplosion).
enum class ExplosionTypes : int {
    FireBall = 0,
    Particle = 1,
    Rocket = 2,
    Ground = 3,
};

}  // namespace game
