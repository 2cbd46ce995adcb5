#pragma once

#include "engine/core/Recycler.h"

#include <cstddef>
#include <memory>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is
// really gone (at the end of the frame it was destroyed in).
struct Anchor {
    bool alive = true;
};

// Base of everything a handle can point at: game objects and their behaviours.
class Object {
public:
    Object() : _anchor(MakeRecycled<Anchor>()) {}
    virtual ~Object() { _anchor->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and their anchors live on recycled blocks: a battle that makes
    // and removes projectiles every frame reuses the storage of the removed
    // ones instead of going to the heap. (The virtual destructor hands the
    // sized delete the size of the object really made.)
    static void* operator new(std::size_t size) { return Recycler::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycler::Free(p, size); }

    const std::shared_ptr<Anchor>& GetAnchor() const { return _anchor; }
    // True from the moment Destroy was called until the object is removed.
    bool IsDestroying() const { return _destroying; }

protected:
    friend class World;
    bool _destroying = false;

private:
    std::shared_ptr<Anchor> _anchor;
};

}  // namespace engine
