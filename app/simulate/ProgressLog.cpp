/*
 * Tracks the longest stretch spent on one stage and turns the rows of a run into a CSV table and a
 * text summary. StageSeen measures a stage only once a different one shows up, so Summary needs
 * the end time to judge the stage still open. Csv and Summary read the shared rows without
 * changing them.
 */
#include "app/simulate/ProgressLog.h"

#include <fmt/format.h>

namespace sim {

namespace {

// Drops the fraction, then splits: 3725.9 becomes 3725, which is 1 h, 3725 / 60 % 60 = 2 min and
// 3725 % 60 = 5 s, written "1 h 02 min 05 s".
std::string Duration(double seconds) {
    const auto s = static_cast<long long>(seconds);
    if (s >= 3600) return fmt::format("{} h {:02} min {:02} s", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{} min {:02} s", s / 60, s % 60);
}

std::string At(int minute) {
    return minute < 60 ? fmt::format("{} min", minute) : fmt::format("{} h", minute / 60);
}

}  // namespace

void ProgressLog::StageSeen(double time, int stage) {
    if (stage == _stage) return;
    // A negative _stage means none has been seen yet, so there is no stretch to measure. On a tie
    // the earlier stage stays the slowest.
    if (_stage >= 0 && time - _stageSince > _slowestSeconds) {
        _slowestSeconds = time - _stageSince;
        _slowestStage = _stage;
    }
    _stage = stage;
    _stageSince = time;
}

std::string ProgressLog::Csv() const {
    // The column names must keep the order of the arguments in the loop below.
    std::string csv =
        "minute,stage,highest_stage,gold,cards,highest_hero,enemies_alive,game_overs,gold_earned,gold_spent\n";
    for (const ProgressRow& r : _rows) {
        csv += fmt::format("{},{},{},{},{},{},{},{},{},{}\n", r.minute, r.stage, r.highestStage, r.gold, r.cards,
                           r.highestHero, r.enemies, r.gameOvers, r.goldEarned, r.goldSpent);
    }
    return csv;
}

std::string ProgressLog::Summary(const Run& run, const StallDetector& stalls, double endTime) const {
    std::string s = fmt::format("{:.2f} h of play, policy {}, seed {}, {}\n", run.hours, run.policy, run.seed,
                                run.freshStore ? "fresh store" : "given store");
    std::vector<int> marks = {10};
    // The 1e-6 saves the last mark when the product lands just under a whole minute. A run of 2.5
    // h gets 10, 60 and 120; marks without a matching row print nothing.
    for (int m = 60; m <= static_cast<int>(run.hours * 60.0 + 1e-6); m += 60) marks.push_back(m);
    for (int m : marks) {
        for (const ProgressRow& r : _rows) {
            if (r.minute != m) continue;
            s += fmt::format("at {}: stage on screen {}, highest stage reached {}\n", At(m), r.stage, r.highestStage);
        }
    }
    if (!_rows.empty()) {
        const ProgressRow& last = _rows.back();
        s += fmt::format("at the end: stage on screen {}, highest stage reached {}, {} cards, highest hero index {}\n",
                         last.stage, last.highestStage, last.cards, last.highestHero);
        s += fmt::format("game overs: {}\n", last.gameOvers);
        s += fmt::format("gold earned: {}, spent: {} in {} purchases ({} hero levels, {} population levels, "
                         "{} summon levels)\n",
                         last.goldEarned, last.goldSpent, run.purchases, run.bought[0], run.bought[1], run.bought[2]);
        s += fmt::format("advertisements closed: {}\n", run.adsClosed);
    }
    // The stage still running at the end counts when it already took longer.
    int slowest = _slowestStage;
    double seconds = _slowestSeconds;
    bool unfinished = false;
    // Compared through local copies, so the summary leaves the recorded slowest stage as it was.
    if (_stage >= 0 && endTime - _stageSince > seconds) {
        slowest = _stage;
        seconds = endTime - _stageSince;
        unfinished = true;
    }
    if (slowest >= 0) {
        s += fmt::format("slowest stage: {}, {}{}\n", slowest, Duration(seconds),
                         unfinished ? " (still on it at the end)" : "");
    }
    if (!stalls.Any()) {
        s += "stalls: none\n";
        return s;
    }
    s += fmt::format("stalls: {}\n", stalls.Stalls().size());
    for (const Stall& stall : stalls.Stalls()) s += fmt::format("stall: {}\n", stall.text);
    for (const auto& [kind, n] : stalls.Unlisted()) s += fmt::format("stall: {} more of kind {}\n", n, kind);
    return s;
}

}  // namespace sim
