#pragma once

#include "engine/script/Script.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Plays a parsed script against the running game as a player would: frames
// pass, the pointer presses and drags, the back key is hit.
class ScriptRunner {
public:
    struct Hooks {
        // Runs one frame of the game.
        std::function<void()> frame;
        // Renders the current frame to a PNG; false with a reason on failure.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // True once the player closed the window: the script stops there.
        std::function<bool()> quitRequested;
    };

    struct Result {
        bool ok = true;
        std::string message;  // names the line and the action that failed
        bool quit = false;    // ended early because the window was closed
    };

    // Frames a drag takes from press to release.
    static constexpr int DragFrames = 10;

    static Result Run(const Script& script, const Hooks& hooks);
    static Result Execute(const ScriptAction& action, const Hooks& hooks);

    // The object at a path of names under the current scene's canvas.
    static GameObject* FindUnderCanvas(const std::string& path);
    // The path FindUnderCanvas takes to reach `object` ("Bottom/btnSummon").
    static std::string PathUnderCanvas(const GameObject& object);
    // The path of every button under the canvas, shown or not, in hierarchy
    // order: what a script can click.
    static std::vector<std::string> ClickablePaths();
};

}  // namespace engine
