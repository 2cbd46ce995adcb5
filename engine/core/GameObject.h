#pragma once

#include "engine/core/Object.h"
#include "engine/core/Recycler.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;

// An object's name. Its storage comes from the recycler: a battle names a
// projectile or an effect copy every few frames, and names like
// "Prefabs/missile(Clone)" are too long to sit inside a string.
using ObjectName = std::basic_string<char, std::char_traits<char>, RecyclingAllocator<char>>;

// A node of the scene: a name, a tag, an active flag, a transform and the
// behaviours attached to it. Created through Create or a template, owned by the
// world, removed by Destroy at the end of the frame.
class GameObject final : public Object {
    // First, next to the base's destroying flag: the step passes read both
    // for every behaviour they visit, and one cache line then holds them.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _surviveSceneLoad = false;

public:
    static GameObject* Create(std::string_view name, Transform* parent = nullptr);
    ~GameObject() override;

    ObjectName name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), T::template HooksOf<T>());
        return raw;
    }

    // The answers for the last few types asked for are kept, so behaviours
    // may look their neighbours up every frame: the cache is cleared when a
    // component is added or starts being removed.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const CachedComponent& cached : _componentCache) {
            if (cached.type == type) return static_cast<T*>(cached.component);
        }
        T* found = nullptr;
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsBeingRemoved(*c)) {
                found = t;
                break;
            }
        }
        Remember(type, static_cast<void*>(found));
        return found;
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

    // On recycled storage: a battle that keeps making and dropping objects
    // does not go to the heap for their lists.
    using ComponentList = std::vector<std::unique_ptr<Behaviour>, RecyclingAllocator<std::unique_ptr<Behaviour>>>;
    const ComponentList& Components() const { return _components; }

    // A descendant by a path of child names ("content/lbl").
    GameObject* Find(std::string_view path) const;
    // The first active object in the world whose name (or path from a root) matches.
    static GameObject* FindInWorld(std::string_view path);

    bool CompareTag(std::string_view t) const { return tag == t; }

private:
    friend class World;
    explicit GameObject(std::string_view objectName);
    void Attach(std::unique_ptr<Behaviour> component, uint8_t hooks);
    static bool IsBeingRemoved(const Behaviour& b);

    struct CachedComponent {
        const std::type_info* type = nullptr;
        void* component = nullptr;  // the T* GetComponent<T> answered, or nullptr
    };
    void Remember(const std::type_info* type, void* component) const {
        _componentCache[_nextCacheSlot] = {type, component};
        _nextCacheSlot = (_nextCacheSlot + 1) % _componentCache.size();
    }
    void ForgetComponents() {
        _componentCache.fill({});
        _nextCacheSlot = 0;
    }

    mutable std::array<CachedComponent, 4> _componentCache{};
    mutable size_t _nextCacheSlot = 0;
    uint64_t _order = 0;  // creation order, which the world's object list keeps
    ComponentList _components;
};

}  // namespace engine
