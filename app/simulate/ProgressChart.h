#pragma once

#include "app/simulate/ProgressLog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

// progress.png: the stage and the gold of a run against its play time, drawn
// with PLplot (its cairo PNG device), in three panels over one time axis,
// each on its own scale: the stage on screen, the gold earned so far, and the
// gold held.
class ProgressChart {
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 900;

    static bool Write(const std::filesystem::path& file, const std::vector<ProgressRow>& rows,
                      const std::string& title, std::string& error);
};

}  // namespace sim
