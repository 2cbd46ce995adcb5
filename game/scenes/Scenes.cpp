/*
 * Binds scene names to their builders; LoadScene("Title") in the InGame scene depends on this
 * exact spelling.
 */
#include "game/scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/InGameScene.h"
#include "game/scenes/TitleScene.h"

namespace game {

void RegisterScenes() {
    engine::SceneManager::Register("Title", TitleScene::Build);
    engine::SceneManager::Register("InGame", InGameScene::Build);
}

}  // namespace game
