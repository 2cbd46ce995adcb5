#pragma once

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
    Object() : _anchor(std::make_shared<Anchor>()) {}
    virtual ~Object() { _anchor->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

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
