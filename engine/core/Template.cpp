#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <string>

namespace engine {

GameObject* Template::Instantiate(Transform* parent) const {
    World::BuildScope scope;
    // Put together in storage kept from the last copy; the object's own name
    // comes from the recycler.
    thread_local std::string name;
    name.assign(_name).append("(Clone)");
    GameObject* root = GameObject::Create(name, parent);
    if (_recipe) _recipe(*root);
    return root;
}

GameObject* Instantiate(const Template& original, Transform* parent) { return original.Instantiate(parent); }

GameObject* Instantiate(const Template& original, Vec3 position, float rotation, Transform* parent) {
    GameObject* root = nullptr;
    {
        // Placed before Awake so the copy wakes where it belongs.
        World::BuildScope scope;
        root = original.Instantiate(parent);
        root->transform.SetPosition(position);
        root->transform.SetRotation(rotation);
    }
    return root;
}

}  // namespace engine
