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

    // The card templates: indices 0 to 9 share one ("Prefabs/card"), 10 to 14
    // have one each ("Prefabs/hero10" ...), registered like every template
    // (SceneTemplates).
    static const engine::Template& CardTemplate();
    static const engine::Template& HeroTemplate(int index);
};

}  // namespace game
