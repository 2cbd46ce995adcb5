#pragma once

// Conversions between the engine's physics terms and Box2D's, shared by the
// physics sources only (it includes Box2D).

#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

namespace engine::box2d {

// The engine turns in degrees, Box2D in radians.
inline constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;

inline b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
    switch (type) {
        case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static: return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace engine::box2d
