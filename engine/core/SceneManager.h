#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Scenes are registered builders. Loading one destroys every object that does
// not survive scene loads, then runs the builder.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    // Takes effect at the end of the frame.
    static void LoadScene(std::string_view name);
    // For start-up and tests: loads now.
    static void LoadSceneImmediately(std::string_view name);
    static const std::string& ActiveSceneName();
    // Called by the engine at the end of a frame.
    static void ProcessPendingLoad();
    static void ResetState();
};

}  // namespace engine
