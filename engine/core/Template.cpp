#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {
constexpr size_t MinNameCapacity = 47;
}

GameObject* Template::Instantiate(Transform* parent) const {
    World::BuildScope scope;
    // Built in the storage of a removed object's name when there is one.
    std::string name = World::Current().SpareName();
    static constexpr std::string_view Suffix = "(Clone)";
    // Room for most names when it has to go to the heap, so the storage,
    // once recycled, fits whichever copy is made next.
    const size_t length = _name.size() + Suffix.size();
    if (length > name.capacity()) name.reserve(std::max<size_t>(length, MinNameCapacity));
    name.append(_name).append(Suffix);
    GameObject* root = GameObject::Create(std::move(name), parent);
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
