#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;

// Game logic attached to an object. The engine calls the virtual hooks; a
// behaviour never calls another's lifecycle itself.
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && gameObject && gameObject->ActiveInHierarchy(); }

    // Runs the routine until its first wait, then resumes it every frame in
    // game time until it ends, its object is deactivated or this is destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-step and per-contact hooks are called only on behaviours whose
    // class overrides them: AddComponent<T> reads that from T's declaration
    // (see HooksOf), so the thousands of sprites, bodies and colliders of a
    // battle, which override none, are never visited. An override may call
    // these empty defaults; it is called all the same.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    // Whether this behaviour's contact callbacks care about contacts with
    // `other` at all. The physics world asks before it builds a contact's
    // event, so a crowd whose members ignore each other costs no events;
    // a behaviour that overrides this must ignore, in its callbacks, every
    // object it answers false for. The answer must follow from the other
    // object's tag alone, as it stands when that object's collider joins
    // the simulation: each collider keeps it per tag, so the thousands of
    // pairs of a crowd are dropped without visiting either side's
    // behaviours.
    virtual bool HearsContactWith(const GameObject& other) const {
        (void)other;
        return true;
    }

    enum Hook : uint8_t {
        HookFixedUpdate = 1,
        HookUpdate = 2,
        HookCollisionEnter = 4,
        HookCollisionStay = 8,
        HookTriggerEnter = 16,
    };
    // The hooks class T overrides, anywhere between Behaviour and T: the
    // member pointer &T::Update names Behaviour's own only when no class on
    // the way declares an Update. (So overrides are public, as these are.)
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) hooks |= HookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= HookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), void (Behaviour::*)(const Collision2D&)>) {
            hooks |= HookCollisionEnter;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), void (Behaviour::*)(const Collision2D&)>) {
            hooks |= HookCollisionStay;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Behaviour::*)(Collider2D&)>) {
            hooks |= HookTriggerEnter;
        }
        return hooks;
    }
    // True when this behaviour's class does not override `hook`: the engine
    // never calls it.
    bool HasDefault(Hook hook) const { return (_hooks & hook) == 0; }
    bool Declares(Hook hook) const { return (_hooks & hook) != 0; }

private:
    friend class World;
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not since
    uint8_t _hooks = 0;  // Hook bits of the hooks its class overrides
    // Hook bits of the step lists this behaviour was taken off while its
    // object was inactive; it goes back when the object wakes.
    uint8_t _parkedHooks = 0;
    bool _updateIdle = false;  // see SetUpdateIdle
    uint64_t _order = 0;  // creation order, which the step lists keep
    void ChangeUpdateIdle(bool idle);

protected:
    // While idle, the engine skips this behaviour's Update. A behaviour marks
    // itself idle only in a state where its Update does nothing at all, and
    // clears the mark in every call that leaves that state, before it
    // returns; a busy frame then sees every Update it would have seen.
    void SetUpdateIdle(bool idle) {
        if (_updateIdle != idle) ChangeUpdateIdle(idle);
    }

    // Set on every component of an object when a behaviour with contact
    // hooks joins it, so answers a collider kept about who hears what are
    // asked again.
    bool _contactListenersChanged = false;
    // What the physics world is to this component, set by the physics
    // components' constructors, so it finds an object's body and colliders
    // among its components without a dynamic_cast each.
    enum class PhysicsRole : uint8_t { None, Body, Collider };
    PhysicsRole _physicsRole = PhysicsRole::None;

public:
    PhysicsRole GetPhysicsRole() const { return _physicsRole; }
};

}  // namespace engine
