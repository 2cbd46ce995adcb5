#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InSine, OutSine, InOutSine, InBack, OutBack };

// Maps linear progress 0..1 to eased progress; every curve starts at 0 and ends at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
