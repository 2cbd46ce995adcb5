#pragma once

#include <chrono>
#include <cstdio>

namespace sim {

// A one-line bar on the terminal while a run goes: hours of game time done
// and the speed in game seconds per wall second. Silent when its stream is
// not a terminal, so logs and pipes stay clean.
class ProgressBar {
public:
    ProgressBar(double totalSeconds, std::FILE* out, bool enabled);
    // Redraws at most a few times per wall second.
    void Update(double gameSeconds);
    // Clears the line.
    void Finish();
    // Game seconds per wall second since the start.
    double Speed(double gameSeconds) const;

    // Whether `out` is a terminal.
    static bool IsTerminal(std::FILE* out);

private:
    using WallClock = std::chrono::steady_clock;
    double _total;
    std::FILE* _out;
    bool _enabled;
    WallClock::time_point _start;
    WallClock::time_point _lastDraw;
    bool _drawn = false;
};

}  // namespace sim
