#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Template;
}

namespace game {

// Remembers the recipe an interface row was built from. A live object cannot
// be copied, so a list that grows by "copying" its first row makes each new
// row from the recipe that row carries.
class RowTemplate : public engine::Behaviour {
public:
    const engine::Template* Recipe = nullptr;
};

}  // namespace game
