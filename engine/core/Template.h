#pragma once

#include "engine/core/Vec3.h"

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A named recipe that builds an object tree, the engine's form of a prefab.
// The recipe fills in the root object it is given (already named and parented)
// and may add children; Awake runs once the whole tree is built.
class Template {
public:
    using Recipe = std::function<void(GameObject&)>;

    Template(std::string name, Recipe recipe) : _name(std::move(name)), _recipe(std::move(recipe)) {}

    const std::string& Name() const { return _name; }
    // A fresh copy named after the template followed by "(Clone)".
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::string _name;
    Recipe _recipe;
};

GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
// Places the copy at a world position and rotation (degrees).
GameObject* Instantiate(const Template& original, Vec3 position, float rotation, Transform* parent = nullptr);

}  // namespace engine
