/*
 * Keeps builders by name and runs one to fill the World, at once or when the waiting name is
 * processed.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <map>
#include <optional>

namespace engine {

namespace {

struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    std::optional<std::string> pending;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) { return S().builders.contains(name); }

// A second request before the load is processed replaces the first.
void SceneManager::LoadScene(std::string_view name) { S().pending = std::string(name); }

void SceneManager::LoadSceneImmediately(std::string_view name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("scene '{}' is not registered", name);
        return;
    }
    if (Engine::HasCurrent()) Engine::Current().NotifySceneUnload();
    World::Current().ClearForSceneLoad();
    // Set before the builder runs, so the builder and the Awakes after it already see the new
    // name.
    S().active = it->first;
    // Holds back every Awake until the builder has returned and the whole scene stands.
    World::BuildScope scope;
    it->second();
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

void SceneManager::ProcessPendingLoad() {
    if (!S().pending) return;
    std::string name = std::move(*S().pending);
    // Emptied before the load, so a LoadScene called while the scene is being built stays pending
    // for the next time.
    S().pending.reset();
    LoadSceneImmediately(name);
}

void SceneManager::ResetState() {
    S().active.clear();
    S().pending.reset();
}

}  // namespace engine
