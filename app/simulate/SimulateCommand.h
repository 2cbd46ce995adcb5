#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace sim {

// `townguard [--data-dir DIR] simulate [--hours H] [--seed N] [--policy NAME]
// [--report DIR]`: plays the battle with the simulated player and prints its
// summary; with --report also writes progress.csv, summary.txt and
// progress.png there.
class SimulateCommand {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailed = 1;  // the report could not be written
    static constexpr int ExitUsage = 2;
    static constexpr int ExitStalled = 4;

    static constexpr const char* Usage =
        "simulate [--hours H] [--seed N] [--policy idle|greedy] [--report DIR]";

    // `dataDir` empty: a fresh store. `args` are the words after "simulate".
    static int Run(const std::string& dataDir, const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
};

}  // namespace sim
