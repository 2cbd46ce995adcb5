#pragma once

#include "app/simulate/StallDetector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The screen's numbers at one whole minute of play.
struct ProgressRow {
    int minute = 0;
    int stage = 0;
    int highestStage = 0;
    int gold = 0;
    int cards = 0;
    int highestHero = -1;  // -1: an empty board
    int enemies = 0;
    int gameOvers = 0;
    int64_t goldEarned = 0;
    int64_t goldSpent = 0;
};

// The record of one simulated run: a row per minute and the time each stage
// took, written out as progress.csv and summary.txt.
class ProgressLog {
public:
    struct Run {
        double hours = 0.0;
        uint32_t seed = 0;
        std::string policy;
        bool freshStore = true;
        int purchases = 0;
        std::array<int, 3> bought{};  // hero, population and summon levels
        int adsClosed = 0;
    };

    void Add(const ProgressRow& row) { _rows.push_back(row); }
    // The stage on screen at game time `time`; a change ends the stage before.
    void StageSeen(double time, int stage);
    const std::vector<ProgressRow>& Rows() const { return _rows; }

    std::string Csv() const;
    // Stage reached at 10 minutes, 1 hour and each further hour, game overs,
    // the slowest stage and every stall.
    std::string Summary(const Run& run, const StallDetector& stalls, double endTime) const;

private:
    std::vector<ProgressRow> _rows;
    int _stage = -1;
    double _stageSince = 0.0;
    int _slowestStage = -1;
    double _slowestSeconds = -1.0;
};

}  // namespace sim
