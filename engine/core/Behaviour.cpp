/*
 * Passes a behaviour's requests on to the current world and its routine scheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) { World::Current().SetBehaviourEnabled(*this, enabled); }

void Behaviour::ChangeUpdateIdle(bool idle) {
    // With no current world to tell, the flag is written directly; either way SetUpdateIdle has
    // already filtered out calls that change nothing.
    if (World::HasCurrent()) {
        World::Current().SetUpdateIdle(*this, idle);
    } else {
        _updateIdle = idle;
    }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { World::Current().Routines().Stop(id); }

void Behaviour::StopAllCoroutines() { World::Current().Routines().StopAll(*this); }

}  // namespace engine
