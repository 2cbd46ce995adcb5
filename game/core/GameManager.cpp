/*
 * Loads the enemy templates into a list and hands them out by index, looks up unit sprites by a
 * built name, and destroys the current popup on Escape. The list starts empty and is filled by
 * Init, which Instance runs on a manager it has to create.
 */
#include "game/core/GameManager.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/core/ServiceInstance.h"

#include <fmt/format.h>

namespace game {

GameManager* GameManager::Instance() {
    return ServiceInstance(
        _instance, [] { return fmt::format("GameManager Instance{0}", Random.Range(0, 1000)); },
        [](GameManager& created) { created.Init(); });
}

void GameManager::Init() {
    for (int i = 0; i < EnemyTemplateCount; ++i) {
        const std::string path = fmt::format("enemy/enemyPrefab ({0})", i);
        const engine::Template* found = engine::Resources::LoadTemplate(path);
        if (!found) engine::Log::Warn("enemy template '{}' is missing", path);
        // Pushed even when null, so a missing resource does not shift later kinds: without
        // template 1, template 2 still sits at index 2.
        EnemyTemplateList.push_back(found);
    }
}

std::string GameManager::GetUnitSpriteName(int index) { return fmt::format("unit{0}", index); }

const engine::Sprite* GameManager::GetUnitSprite(int index) {
    return engine::Resources::LoadSprite(GetUnitSpriteName(index));
}

const engine::Template* GameManager::GetEnemyTemplate(int index) const {
    // Before Init the list is empty, so even index 0 is refused here.
    if (index < 0 || static_cast<size_t>(index) >= EnemyTemplateList.size()) {
        engine::Log::Error("enemy template {} asked for; the list holds {}", index, EnemyTemplateList.size());
        return nullptr;
    }
    return EnemyTemplateList[static_cast<size_t>(index)];
}

void GameManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    engine::GameObject* popup = CurrentPopup.Get();
    if (popup) engine::Destroy(popup);
}

}  // namespace game
