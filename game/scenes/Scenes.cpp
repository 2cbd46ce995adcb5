#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/PlaceholderScene.h"

namespace game {

void RegisterScenes() { engine::SceneManager::Register("Placeholder", PlaceholderScene::Build); }

}  // namespace game
