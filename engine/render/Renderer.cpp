/*
 * Looks up the renderer among the current engine's subsystems.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"

namespace engine {

Renderer* Renderer::Current() {
    // Without a current engine, Engine::Current() is never called.
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<Renderer>() : nullptr;
}

}  // namespace engine
