#pragma once

#include <cstdint>

namespace game {

// The kind of reward a reward request pays.
enum class VideoTypes : int {
    Gold = 0,
    GameOver = 1,
    Auto = 2,
};

static_assert(sizeof(VideoTypes) == sizeof(int32_t), "stored and compared as a 32-bit integer");

}  // namespace game
