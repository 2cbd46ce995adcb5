// fault_run DATA_DIR SECONDS [AT COMMAND]...
//
// Plays the game headless on DATA_DIR for SECONDS of game time and, when game
// time passes AT, runs the shell COMMAND between two frames (fill the disk,
// delete the store, mount something over the folder, give the disk back).
// The faults thus land at the same moment of every run.
//
// Every game second the player also earns one gold, so the store always has
// progress to commit while a fault lasts. At the end the program notes what
// the store holds in memory, closes the game (its last commit) and opens the
// file afresh: exit 0 when the file holds exactly what memory did, 1 when
// not, 2 when the game could not start.

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Runtime.h"
#include "game/core/DataManager.h"
#include "game/scenes/Scenes.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Fault {
    double at;
    std::string command;
};

bool ParseSeconds(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    if (argc < 3 || argc % 2 == 0 || !ParseSeconds(argv[2], seconds)) {
        std::fprintf(stderr, "usage: fault_run DATA_DIR SECONDS [AT COMMAND]...\n");
        return 2;
    }
    std::vector<Fault> faults;
    for (int i = 3; i + 1 < argc; i += 2) {
        Fault fault{0, argv[i + 1]};
        if (!ParseSeconds(argv[i], fault.at)) {
            std::fprintf(stderr, "fault_run: '%s' is not a game time\n", argv[i]);
            return 2;
        }
        faults.push_back(fault);
    }
    const std::filesystem::path dir = argv[1];

    std::vector<engine::PrefEntry> inMemory;
    {
        engine::Runtime::Options options;
        options.headless = true;
        options.dataDir = dir;
        options.seed = 5;
        // The log file may sit on the failing disk; the caller reads stderr.
        options.logToStderr = true;
        options.verbose = true;
        std::string error;
        auto runtime = engine::Runtime::Create(options, error);
        if (!runtime) {
            std::printf("fault_run: %s\n", error.c_str());
            return 2;
        }
        game::RegisterScenes();
        engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);

        size_t next = 0;
        double nextPay = 1.0;
        while (engine::Time::unscaledTime + 1e-9 < seconds) {
            runtime->Frame();
            const double now = engine::Time::unscaledTime;
            if (now >= nextPay) {
                nextPay += 1.0;
                game::DataManager* data = game::DataManager::Instance();
                data->SetGold(data->Gold() + 1);
            }
            for (; next < faults.size() && now >= faults[next].at; ++next) {
                // Each fault strikes between two writes, as it would at a frame's
                // end: a write still in flight would keep a mount point busy and
                // make the fault land at a moment the run does not choose.
                runtime->Store().WaitForWriter();
                std::fflush(stdout);
                const int rc = std::system(faults[next].command.c_str());
                std::printf("fault_run: at %.1f s ran '%s' (status %d)\n", now, faults[next].command.c_str(), rc);
            }
        }
        inMemory = runtime->Store().List();
    }

    std::string error;
    auto store = engine::PrefStore::Open(dir, error);
    if (!store) {
        std::printf("store lost: %s\n", error.c_str());
        return 1;
    }
    const std::vector<engine::PrefEntry> onDisk = store->List();
    if (onDisk != inMemory) {
        std::printf("store differs from the game's memory: %zu entries in memory, %zu on disk\n", inMemory.size(),
                    onDisk.size());
        for (const auto& entry : inMemory) {
            const auto found = store->Find(entry.key);
            if (!found || *found != entry) {
                std::printf("  %s: memory '%s', disk '%s'\n", entry.key.c_str(), entry.text.c_str(),
                            found ? found->text.c_str() : "(missing)");
            }
        }
        return 1;
    }
    std::printf("store matches the game's memory: %zu entries, gold %d\n", onDisk.size(),
                store->GetInt("Key_Gold", 0));
    return 0;
}
