#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

// The renderer of headless runs: draws nothing, counts the frames it was asked for.
class NullRenderer : public Renderer {
public:
    void OnRender() override { ++_frames; }
    int64_t FramesRendered() const { return _frames; }

private:
    int64_t _frames = 0;
};

}  // namespace engine
