/*
 * Handles the parts of a transform that depend on the hierarchy: changing parent, ordering
 * siblings and finding descendants by name. A parent's child list and the child's parent pointer
 * are changed together, and World is told once both are set.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

Vec3 Transform::Rotate(Vec3 v, float degrees) {
    float rad = degrees * kDegToRad;
    float c = std::cos(rad);
    float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing a descendant as parent keeps the tree free of cycles, which the recursive world
    // lookups need in order to end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values must be read before the parent changes, since they are computed through it.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    ++_hierarchyVersion;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scaled by 4 gives 0.5; an axis where the parent's
        // scale is 0 gives 0.
        localScale = _parent ? SafeDivide(worldScale, _parent->LossyScale()) : worldScale;
    }
    World::Current().OnParentChanged(*gameObject);
}

void Transform::DetachChild(Transform* child) { std::erase(_children, child); }

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // Clamped after the removal: moving A to 2 in A, B, C leaves two siblings, so 2 is allowed and
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            // The first match is final: if it lacks the rest of the path, a later sibling of the
            // same name is not tried.
            if (!child->gameObject->IsDestroying() && child->gameObject->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
