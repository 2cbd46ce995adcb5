#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <cstdint>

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
    bool IsActiveAndEnabled() const;

    // Runs the routine until its first wait, then resumes it every frame in
    // game time until it ends, its object is deactivated or this is destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-step and per-contact defaults note that they ran, so the
    // engine stops calling them: most components (sprites, bodies,
    // colliders) never override them, and a large battle has thousands. An
    // override must not call these defaults, or it would be dropped too.
    virtual void FixedUpdate() { _defaultHooks |= HookFixedUpdate; }
    virtual void Update() { _defaultHooks |= HookUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) { _defaultHooks |= HookCollisionEnter; }
    virtual void OnCollisionStay2D(const Collision2D&) { _defaultHooks |= HookCollisionStay; }
    virtual void OnTriggerEnter2D(Collider2D&) { _defaultHooks |= HookTriggerEnter; }
    // Whether this behaviour's contact callbacks care about contacts with
    // `other` at all. The physics world asks before it builds a contact's
    // event, so a crowd whose members ignore each other costs no events;
    // a behaviour that overrides this must ignore, in its callbacks, every
    // object it answers false for.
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
    // True once the engine has called the empty default of `hook`: this
    // behaviour does not override it, and need not be called again.
    bool HasDefault(Hook hook) const { return (_defaultHooks & hook) != 0; }

private:
    friend class World;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false;  // OnEnable ran and OnDisable has not since
    uint8_t _defaultHooks = 0;  // Hook bits of the defaults that have run
    // Hook bits of the step lists this behaviour was taken off while its
    // object was inactive; it goes back when the object wakes.
    uint8_t _parkedHooks = 0;
    uint64_t _order = 0;  // creation order, which the step lists keep
};

}  // namespace engine
