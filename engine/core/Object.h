#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Recycler.h"

#include <cstddef>

namespace engine {

// Base of everything a handle can point at: game objects and their behaviours.
class Object {
public:
    Object() : _id(ObjectIds::Acquire()) {}
    virtual ~Object() { ObjectIds::Release(_id); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects live on recycled blocks: a battle that makes and removes
    // projectiles every frame reuses the storage of the removed ones instead
    // of going to the heap. (The virtual destructor hands the sized delete
    // the size of the object really made.) A new object at an old one's
    // address has a new id.
    static void* operator new(std::size_t size) { return Recycler::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycler::Free(p, size); }

    ObjectId Id() const { return _id; }
    // False from the moment Destroy was called: every handle to the object
    // reads empty from then on, though the engine removes it only at the end
    // of the frame.
    bool IsLive() const { return ObjectIds::IsLive(_id); }
    // True from the moment Destroy was called until the object is removed
    // (the engine's own bookkeeping; game code asks its handles).
    bool IsDestroying() const { return _destroying; }

protected:
    friend class World;
    void BeginDestroy() {
        _destroying = true;
        ObjectIds::Retire(_id);
    }

private:
    ObjectId _id;
    bool _destroying = false;
};

}  // namespace engine
