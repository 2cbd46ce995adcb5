#pragma once

namespace engine {
class Template;
}

namespace game {

// The battle screen "Title": camera, defended character, effect pool, the
// canvas with the board, the menu bar and every popup, and the controller
// with all its references. Layout is plain for now; the object paths under
// "Canvas" are fixed, since scripted runs and tests press buttons by path.
class TitleScene {
public:
    TitleScene() = delete;

    static void Build();

    // The card templates: the common hero kinds share one, every other kind
    // has one of its own.
    static const engine::Template& CardTemplate();
    static const engine::Template& HeroTemplate(int index);
};

}  // namespace game
