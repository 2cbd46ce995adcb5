#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a behaviour learns about a contact. Everything here is valid only
// during the call that receives it; keep a Handle to hold on to anything.
class Collision2D {
public:
    GameObject* gameObject = nullptr;     // the other object
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // ours
    Rigidbody2D* rigidbody = nullptr;     // the other's, nullptr for a static collider
    Vec2 point{};                         // a world point of the contact
    Vec2 normal{};                        // unit, from the other collider towards ours
};

}  // namespace engine
