#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Base of the visible interface components (Image, Text): what the pointer can
// hit. The event system only considers graphics whose raycastTarget is on.
class Graphic : public Behaviour {
public:
    bool raycastTarget = true;
};

}  // namespace engine
