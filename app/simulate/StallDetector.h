#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

// One fault of long play, found while the simulated player plays.
struct Stall {
    double time = 0.0;  // game seconds since the run started
    std::string kind;   // "stage", "enemy", "popup", "cards", "gold"
    std::string text;   // one line for the summary
};

// Watches what the screen shows for the faults that only hours of play
// reveal: a stage that never ends, an enemy that never dies, a reward popup
// that cannot be closed, cards that vanish and gold that leaks. Limits count
// unpaused play, so a popup left open is not a frozen stage.
class StallDetector {
public:
    struct Limits {
        double stageSeconds = 600.0;  // without a stage change or a game over
        double enemySeconds = 300.0;  // one enemy alive
        double cardSeconds = 2.0;     // a merge replaces two cards within this
    };
    // When it happened: game time, and the unpaused part of it.
    struct Moment {
        double time = 0.0;
        double played = 0.0;
    };
    // At most this many lines of one kind; the rest are counted.
    static constexpr int MaxLinesPerKind = 20;

    StallDetector() : StallDetector(Limits{}) {}
    explicit StallDetector(Limits limits) : _limits(limits) {}

    // `stage` as the screen numbers it; a game over ends the stage too.
    void Stage(Moment at, int stage, int gameOvers);
    // The enemies alive now, by an id that stays with each one.
    void Enemies(Moment at, int stage, const std::vector<uint64_t>& alive);
    // The board: its cards and their indices. A merge turns two cards of
    // index i into one of i + 1, so the sum of 2^index never falls by it.
    void Board(Moment at, const std::vector<int>& indices);
    void Gold(Moment at, int before, int after, bool purchase);
    // The player pressed a popup's buttons and it stayed open.
    void PopupStuck(Moment at, const std::string& popup);

    const std::vector<Stall>& Stalls() const { return _stalls; }
    // Lines left out beyond MaxLinesPerKind, by kind.
    const std::map<std::string, int>& Unlisted() const { return _unlisted; }
    bool Any() const { return !_stalls.empty() || !_unlisted.empty(); }

private:
    void Report(Moment at, const std::string& kind, std::string text);

    Limits _limits;
    std::vector<Stall> _stalls;
    std::map<std::string, int> _lines;
    std::map<std::string, int> _unlisted;

    int _stage = -1;
    int _gameOvers = -1;
    double _stageSince = 0.0;
    bool _stageReported = false;

    struct Watched {
        double since = 0.0;
        bool reported = false;
        bool seen = false;
    };
    std::map<uint64_t, Watched> _enemies;

    bool _boardSeen = false;
    uint64_t _strength = 0;
    int _cards = 0;
    double _belowSince = -1.0;
};

}  // namespace sim
