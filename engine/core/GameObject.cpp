/*
 * Connects a game object to the current world, which creates it, refreshes its active state and is
 * told of each new component.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string_view objectName) : name(objectName) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view objectName, Transform* parent) {
    return World::Current().CreateObject(objectName, parent);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    World::Current().RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Behaviour> component, uint8_t hooks) {
    Behaviour* raw = component.get();
    constexpr uint8_t contactHooks =
        Behaviour::HookCollisionEnter | Behaviour::HookCollisionStay | Behaviour::HookTriggerEnter;
    // Runs before the new component joins the list, so only those already there are marked to ask
    // again who hears contacts.
    if (hooks & contactHooks) {
        for (auto& c : _components) c->_contactListenersChanged = true;
    }
    // The hooks and back pointers are filled in before the world is told, so it receives a fully
    // linked component.
    raw->_hooks = hooks;
    raw->gameObject = this;
    raw->transform = &transform;
    _components.push_back(std::move(component));
    // A cached nullptr for this type would otherwise keep GetComponent from finding the new
    // component.
    ForgetComponents();
    World::Current().OnComponentAdded(*raw);
}

bool GameObject::IsBeingRemoved(const Behaviour& b) { return b.IsDestroying(); }

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform.Find(path);
    return t ? t->gameObject : nullptr;
}

GameObject* GameObject::FindInWorld(std::string_view path) { return World::Current().FindObject(path); }

}  // namespace engine
