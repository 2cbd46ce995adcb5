#pragma once

#include "app/simulate/ProgressLog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// progress.png: the stage and the gold of a run against its play time, drawn
// with PLplot (its cairo PNG device): the stage on the left axis, the gold
// earned so far and the gold held on the right one.
class ProgressChart {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    static bool Write(const std::filesystem::path& file, const std::vector<ProgressRow>& rows,
                      const std::string& title, std::string& error);
};

}  // namespace sim
