#pragma once

namespace game {

// A small scene that exercises the whole frame: a camera over a patch of
// world, a sprite that moves, a Korean label and a button that counts its
// clicks. It stands in until the battle scene exists.
class PlaceholderScene {
public:
    PlaceholderScene() = delete;
    static void Build();
};

}  // namespace game
