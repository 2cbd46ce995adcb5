/*
 * Looks a path up in the resources and registers the recipe only on a miss, so a later call's name
 * and recipe are ignored.
 */
#include "game/scenes/SceneTemplates.h"

#include "engine/core/Resources.h"

namespace game {

const engine::Template& SceneTemplates::Get(const std::string& path, const std::string& name,
                                            const engine::Template::Recipe& recipe) {
    if (const engine::Template* registered = engine::Resources::LoadTemplate(path)) return *registered;
    return *engine::Resources::AddTemplate(path, engine::Template(name, recipe));
}

}  // namespace game
