#pragma once

#include <string>

namespace testsupport {

// What the program printed (stdout and stderr together) and its exit code
// (-1 when it did not exit by itself).
struct Outcome {
    int exitCode = -1;
    std::string output;
};

// `s` as one word for the shell.
std::string Quote(const std::string& s);

// Runs the game's binary with `args` (already shell words) and waits for it;
// `env` goes before the program: "env -u DISPLAY", "XDG_DATA_HOME=/tmp/x".
Outcome RunProgram(const std::string& args, const std::string& env = "");

}  // namespace testsupport
