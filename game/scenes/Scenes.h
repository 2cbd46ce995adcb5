#pragma once

namespace game {

// The scene the program opens.
inline constexpr const char* DefaultSceneName = "Title";

// Registers every scene's builder with the scene manager.
void RegisterScenes();

}  // namespace game
