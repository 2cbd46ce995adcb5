#pragma once

#include "engine/core/Subsystem.h"

namespace engine {

// Draws a frame in OnRender: the world through Camera::Main(), then the canvas.
class Renderer : public Subsystem {
public:
    ~Renderer() override = default;
    void OnRender() override = 0;

    // The registered renderer of the running engine, or nullptr.
    static Renderer* Current();
};

}  // namespace engine
