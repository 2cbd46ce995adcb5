/*
 * Draws a one-line progress bar by rewriting the same terminal line with a carriage return. Update
 * limits itself by wall time and records that it drew, and Finish blanks the line only if that
 * happened. Both do nothing when the bar is disabled.
 */
#include "app/simulate/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace sim {

ProgressBar::ProgressBar(double totalSeconds, std::FILE* out, bool enabled)
    : _total(totalSeconds), _out(out), _enabled(enabled), _start(WallClock::now()), _lastDraw(_start) {}

bool ProgressBar::IsTerminal(std::FILE* out) { return out && ::isatty(::fileno(out)) == 1; }

double ProgressBar::Speed(double gameSeconds) const {
    const double wall = std::chrono::duration<double>(WallClock::now() - _start).count();
    return wall > 0.0 ? gameSeconds / wall : 0.0;
}

void ProgressBar::Update(double gameSeconds) {
    if (!_enabled) return;
    const auto now = WallClock::now();
    // _lastDraw starts at the construction time, so a run shorter than 200 ms draws nothing.
    if (now - _lastDraw < std::chrono::milliseconds(200)) return;
    _lastDraw = now;
    _drawn = true;
    constexpr int Width = 30;
    // A total of zero counts as finished. Clamping keeps `filled` within 0 to 30, so neither
    // string below gets a negative length.
    const double done = _total > 0.0 ? std::clamp(gameSeconds / _total, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(done * Width);
    const std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(Width - filled, '.');
    std::fprintf(_out, "\r[%s] %5.2f / %.2f h of play, %6.0f game s per s ", bar.c_str(), gameSeconds / 3600.0,
                 _total / 3600.0, Speed(gameSeconds));
    std::fflush(_out);
}

void ProgressBar::Finish() {
    if (!_enabled || !_drawn) return;
    std::fprintf(_out, "\r%*s\r", 78, "");
    std::fflush(_out);
}

}  // namespace sim
