/*
 * Runs the game's binary through the shell, reading its merged output to the end before collecting
 * the exit status.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

std::string Quote(const std::string& s) {
    std::string q = "'";
    // Single quotes cannot hold a single quote, so each one closes the word, adds an escaped quote
    // and reopens: a'b becomes 'a'\''b'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome RunProgram(const std::string& args, const std::string& env) {
    const std::string command = env + " " + Quote(TOWNGUARD_BINARY) + " " + args + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) outcome.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace testsupport
