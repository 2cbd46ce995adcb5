#pragma once

#include "engine/core/Vec2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of a scripted run.
struct ScriptAction {
    enum class Kind { Wait, WaitActive, Click, Drag, KeyEscape, Screenshot };

    Kind kind = Kind::Wait;
    int line = 0;          // 1-based line in the script, for messages
    int frames = 0;        // wait N, wait-active's limit
    std::string argument;  // an object path or a file name
    Vec2 from{}, to{};     // drag, in canvas units

    // The action as it reads in the script, for messages.
    std::string Describe() const;
};

// A parsed script: one action per line, '#' comments and blank lines skipped.
class Script {
public:
    static constexpr int DefaultWaitActiveFrames = 3600;

    // Parses the whole text first, so a run never starts on a script that has
    // a bad line. On failure returns nothing and sets `error` to
    // "<line>: <what is wrong>".
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    // A script is a regular file of at most this many bytes (tens of
    // thousands of lines); anything else is refused before it is read.
    static constexpr size_t MaxFileBytes = 1024 * 1024;
    // Reads and parses a file; `error` names the file.
    static std::optional<Script> Load(const std::string& path, std::string& error);

    const std::vector<ScriptAction>& Actions() const { return _actions; }

private:
    std::vector<ScriptAction> _actions;
};

}  // namespace engine
