#pragma once

namespace game {

// The scene the start button opens: it shows the stage handed over by the
// battle screen (and whether it is a boss stage) and leads back to "Title".
class InGameScene {
public:
    InGameScene() = delete;

    // Registered as "InGame".
    static void Build();
};

}  // namespace game
