#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Clips the object's descendants to its rectangle: the pointer cannot hit
// them outside it, and a renderer should draw them only inside it (the
// viewport of a scrolling list).
class RectMask : public Behaviour {};

}  // namespace engine
