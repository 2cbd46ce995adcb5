#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

#include <string>
#include <utility>

namespace game {

// The one way every service object (GameManager, DataManager, TimeManager,
// AdmobManager) is reached: the live object held in `instance`; else one
// already in the loaded scenes, adopted as it is (not initialised, not marked
// to survive scene loads, since the scene owns it); else a new holder object
// named `makeName()`, which gets the service, is stored, runs `init` and then
// survives scene loads.
//
// An object already being destroyed counts as gone (its handle reads
// empty), so a caller never gets a service that vanishes at the end of the
// frame.
template <class T, class MakeName, class Init>
T* ServiceInstance(engine::Handle<T>& instance, MakeName&& makeName, Init&& init) {
    if (T* live = instance.Get()) return live;
    instance.Reset();

    if (T* found = engine::World::Current().FindObjectOfType<T>()) {
        instance = found;
        return found;
    }

    engine::GameObject* holder = engine::GameObject::Create(std::string(makeName()));
    T* created = holder->AddComponent<T>();
    instance = created;
    std::forward<Init>(init)(*created);
    engine::DontDestroyOnLoad(holder);
    return created;
}

}  // namespace game
