#pragma once

#include "engine/prefs/PrefsCommand.h"

#include <span>

namespace game {

// Every key the game reads from the store, with the type it reads it as:
// what `townguard prefs set` checks a key against, so a typing mistake is
// refused instead of saved and never read.
struct SavedKeys {
    static std::span<const engine::PrefsCommand::KnownKey> All();
};

}  // namespace game
