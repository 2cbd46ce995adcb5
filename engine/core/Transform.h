#pragma once

#include "engine/core/Recycler.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, scale and rotation of an object relative to its parent, and the
// place of the object in the hierarchy. Interface objects also use `size`, the
// size of their rectangle (centred on the position, scaled by the scale).
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    Vec3 localPosition{};
    Vec3 localScale = Vec3::One();
    float localRotation = 0.0f;  // degrees about z, counter-clockwise
    Vec2 size{100.0f, 100.0f};

    // Inline: physics, movers and effects ask every step, and most objects
    // sit at most one plain parent below the root.
    Vec3 Position() const { return _parent ? _parent->TransformPoint(localPosition) : localPosition; }
    void SetPosition(Vec3 world) { localPosition = _parent ? _parent->InverseTransformPoint(world) : world; }
    float Rotation() const { return _parent ? _parent->Rotation() + localRotation : localRotation; }
    void SetRotation(float worldDegrees) {
        localRotation = _parent ? worldDegrees - _parent->Rotation() : worldDegrees;
    }
    Vec3 LossyScale() const { return _parent ? Vec3::Scale(_parent->LossyScale(), localScale) : localScale; }

    Vec3 TransformPoint(Vec3 local) const {
        Vec3 p = Vec3::Scale(local, localScale);
        if (localRotation != 0.0f) p = Rotate(p, localRotation);
        p = p + localPosition;
        return _parent ? _parent->TransformPoint(p) : p;
    }
    Vec3 InverseTransformPoint(Vec3 world) const {
        Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
        p = p - localPosition;
        if (localRotation != 0.0f) p = Rotate(p, -localRotation);
        return SafeDivide(p, localScale);
    }

    Transform* Parent() const { return _parent; }
    // Changes whenever an object already made moves to another parent, so
    // what was worked out from the hierarchy can be kept while it holds.
    static uint64_t HierarchyVersion() { return _hierarchyVersion; }
    // Keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    // On recycled storage, as an object's components are.
    using ChildList = std::vector<Transform*, RecyclingAllocator<Transform*>>;
    const ChildList& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const {
        for (const Transform* t = this; t; t = t->_parent) {
            if (t == ancestor) return true;
        }
        return false;
    }

    // Walks child names separated by "/"; skips objects being destroyed.
    Transform* Find(std::string_view path) const;

private:
    friend class World;
    void DetachChild(Transform* child);
    // `v` turned `degrees` about z (not called for 0).
    static Vec3 Rotate(Vec3 v, float degrees);
    static constexpr Vec3 SafeDivide(Vec3 a, Vec3 b) {
        return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
    }

    Transform* _parent = nullptr;
    ChildList _children;
    static inline uint64_t _hierarchyVersion = 1;
};

}  // namespace engine
