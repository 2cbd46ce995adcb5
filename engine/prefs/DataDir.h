#pragma once

#include <filesystem>

namespace engine {

// Where the player's data lives unless --data-dir says otherwise:
// $XDG_DATA_HOME/townguard, else ~/.local/share/townguard. Empty when neither
// the environment nor the user database names a home folder.
std::filesystem::path DefaultDataDir();

}  // namespace engine
