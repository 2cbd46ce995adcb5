#pragma once

#include "engine/core/Template.h"

#include <string>

namespace game {

// The one way the game's templates are made: every recipe, the fight's
// ("Prefabs/missile"), the board's ("Prefabs/card") and the panels'
// ("Prefabs/upgradeRow"), is registered with the resources under a path, as
// the game asks for some of them by name ("Prefabs/bullet0",
// "enemy/enemyPrefab (0)"). One registry, one lifetime: a template lives
// until the resources are cleared, and a path already registered is left as
// it is, since objects that outlive a scene (the game manager's enemy list)
// keep template pointers.
class SceneTemplates {
public:
    SceneTemplates() = delete;

    // The template at `path`, registered from `recipe` the first time it is
    // asked for; its copies are named after `name` (plus "(Clone)").
    static const engine::Template& Get(const std::string& path, const std::string& name,
                                       const engine::Template::Recipe& recipe);
};

}  // namespace game
