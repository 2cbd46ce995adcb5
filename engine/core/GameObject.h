#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;

// A node of the scene: a name, a tag, an active flag, a transform and the
// behaviours attached to it. Created through Create or a template, owned by the
// world, removed by Destroy at the end of the frame.
class GameObject final : public Object {
public:
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsBeingRemoved(*c)) return t;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform.Children()) {
            if (T* found = child->gameObject->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsBeingRemoved(*c)) out.push_back(t);
        }
        for (Transform* child : transform.Children()) {
            child->gameObject->GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return _components; }

    // A descendant by a path of child names ("content/lbl").
    GameObject* Find(std::string_view path) const;
    // The first active object in the world whose name (or path from a root) matches.
    static GameObject* FindInWorld(std::string_view path);

    bool CompareTag(std::string_view t) const { return tag == t; }

private:
    friend class World;
    explicit GameObject(std::string objectName);
    void Attach(std::unique_ptr<Behaviour> component);
    static bool IsBeingRemoved(const Behaviour& b);

    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _surviveSceneLoad = false;
    std::vector<std::unique_ptr<Behaviour>> _components;
};

}  // namespace engine
