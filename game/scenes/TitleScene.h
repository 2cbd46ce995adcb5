#pragma once

namespace engine {
class Template;
}

namespace game {

class Title;

// The battle screen "Title": camera, defended character, effect pool, the
// canvas with the board, the menu bar and every popup, and the controller
// with all its references, put together from the interface kit (UiKit). The
// object paths under "Canvas" are fixed, since scripted runs and tests press
// buttons by path.
class TitleScene {
public:
    TitleScene() = delete;

    // The parts of the battle a build may leave out, for tests and
    // benchmarks that need only some of them. The registered scene is the
    // build with every part.
    struct Options {
        // The canvas: labels, the board, the menu bar, the tutorial, the toast
        // and every popup (PanelContent's panels included).
        bool screen = true;
        // The defended girl and the spawner that walks the waves at her.
        bool defence = true;
        // What is only seen or heard: the battlefield picture, the music and
        // the controller's sound source.
        bool scenery = true;
    };

    // The scene "Title": every part.
    static void Build();
    // The battle with the parts `options` asks for, around its controller:
    // always the camera, the effect pool, the projectiles' parent and the
    // controller with its templates and sounds.
    static Title& BuildWith(const Options& options);

    // The card templates: the common hero kinds share one ("Prefabs/card"),
    // every other kind has one of its own ("Prefabs/hero<index>"), registered
    // like every template (SceneTemplates).
    static const engine::Template& CardTemplate();
    static const engine::Template& HeroTemplate(int index);
};

}  // namespace game
