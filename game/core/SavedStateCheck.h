#pragma once

#include "engine/prefs/PrefStore.h"

#include <optional>
#include <string>

namespace game {

// Looks over the saved state once at start-up and repairs what no run of the
// game could have written: a value stored under the wrong type, a number out
// of its range, a card position that is not a number, a time stamp that does
// not read. Each repair is written back and logged as "repaired saved KEY:
// OLD -> NEW", so a damaged or hand-edited store plays on and says what
// changed, and the rest of the game can trust what it reads.
class SavedStateCheck {
public:
    SavedStateCheck() = delete;

    // The most cards a board can hold, and so the most entries a save has.
    static constexpr int MaxCards = 10000;
    // Far beyond any stage a player reaches; keeps every stage sum in range.
    static constexpr int MaxStage = 999999;

    // Returns the number of repairs made.
    static int Run();

    // The values Run keeps for the entry's key, in words ("from 0 to
    // 999999"), when the entry's value is not one of them; nullopt when Run
    // would leave it as it is. Keys and types Run does not look at pass.
    static std::optional<std::string> KeptRange(const engine::PrefEntry& entry);
};

}  // namespace game
