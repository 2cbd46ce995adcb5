/*
 * Compares samples of the battle with the ones before and records a stall when something stands
 * still, or goes missing, for too long. Stage, Enemies and Board keep state between calls and need
 * regular samples; Gold and PopupStuck judge a single call. All of them end in Report. Limits are
 * measured in played time, while the lines show game time.
 */
#include "app/simulate/StallDetector.h"

#include <fmt/format.h>

#include <algorithm>

namespace sim {

namespace {

std::string Clock(double seconds) {
    const auto s = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

uint64_t Strength(const std::vector<int>& indices) {
    uint64_t sum = 0;
    // A card of index i weighs 2^i, so two cards of index 3 weigh as much as one of index 4: 8 + 8
    // = 16. The clamp keeps the shift inside 64 bits.
    for (int i : indices) sum += uint64_t{1} << std::clamp(i, 0, 62);
    return sum;
}

}  // namespace

void StallDetector::Report(Moment at, const std::string& kind, std::string text) {
    // Past the limit a stall is only counted under its kind, which keeps the list short.
    if (_lines[kind] >= MaxLinesPerKind) {
        ++_unlisted[kind];
        return;
    }
    ++_lines[kind];
    _stalls.push_back({at.time, kind, fmt::format("{} at {}", text, Clock(at.time))});
}

void StallDetector::Stage(Moment at, int stage, int gameOvers) {
    // A game over restarts the timing even when the stage stays the same.
    if (stage != _stage || gameOvers != _gameOvers) {
        _stage = stage;
        _gameOvers = gameOvers;
        _stageSince = at.played;
        _stageReported = false;
        return;
    }
    if (!_stageReported && at.played - _stageSince > _limits.stageSeconds) {
        _stageReported = true;
        Report(at, "stage",
               fmt::format("stage {} neither cleared nor lost for {:.0f} min of unpaused play", stage,
                           _limits.stageSeconds / 60.0));
    }
}

void StallDetector::Enemies(Moment at, int stage, const std::vector<uint64_t>& alive) {
    for (auto& [id, w] : _enemies) w.seen = false;
    for (uint64_t id : alive) {
        // try_emplace leaves a known enemy's entry alone, so since remains its first sighting.
        auto [it, fresh] = _enemies.try_emplace(id, Watched{at.played, false, true});
        Watched& w = it->second;
        w.seen = true;
        if (!fresh && !w.reported && at.played - w.since > _limits.enemySeconds) {
            w.reported = true;
            Report(at, "enemy",
                   fmt::format("an enemy of stage {} alive for more than {:.0f} min of unpaused play", stage,
                               _limits.enemySeconds / 60.0));
        }
    }
    // Enemies not in this sample are forgotten, so the table holds just the living.
    std::erase_if(_enemies, [](const auto& entry) { return !entry.second.seen; });
}

void StallDetector::Board(Moment at, const std::vector<int>& indices) {
    const uint64_t strength = Strength(indices);
    const int cards = static_cast<int>(indices.size());
    // A board worth at least as much becomes the new baseline and ends a running wait.
    if (!_boardSeen || strength >= _strength) {
        _boardSeen = true;
        _strength = strength;
        _cards = cards;
        _belowSince = -1.0;
        return;
    }
    // Below the board's worth: a merge in its last frames, or a lost card.
    if (_belowSince < 0.0) _belowSince = at.played;
    // A fall from {3, 3} to {3}, worth 16 and then 8, is reported once it has lasted cardSeconds.
    // The weaker board then becomes the baseline, so the same loss is not reported twice.
    if (at.played - _belowSince >= _limits.cardSeconds) {
        Report(at, "cards", fmt::format("the board fell from {} to {} cards without a merge", _cards, cards));
        _strength = strength;
        _cards = cards;
        _belowSince = -1.0;
    }
}

void StallDetector::Gold(Moment at, int before, int after, bool purchase) {
    if (after < before && !purchase) {
        Report(at, "gold", fmt::format("gold fell from {} to {} without a purchase", before, after));
    }
}

void StallDetector::PopupStuck(Moment at, const std::string& popup) {
    Report(at, "popup", fmt::format("the popup {} could not be closed", popup));
}

}  // namespace sim
