#include "engine/script/Script.h"

#include "engine/render/ImageFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A '#' at the start of a line or after a blank starts a comment; one inside a
// word ("shot#2.png") is part of it.
std::string_view WithoutComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return Trim(line.substr(0, i));
    }
    return line;
}

// Splits off the first word; `rest` gets what follows, trimmed.
std::string_view TakeWord(std::string_view s, std::string_view& rest) {
    const auto end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        rest = {};
        return s;
    }
    rest = Trim(s.substr(end));
    return s.substr(0, end);
}

std::optional<int> ParseCount(std::string_view word) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<float> ParseCoordinate(std::string_view word) {
    float value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string ScriptAction::Describe() const {
    switch (kind) {
        case Kind::Wait: return fmt::format("wait {}", frames);
        case Kind::WaitActive: return fmt::format("wait-active {} {}", argument, frames);
        case Kind::WaitInactive: return fmt::format("wait-inactive {} {}", argument, frames);
        case Kind::Click: return fmt::format("click {}", argument);
        case Kind::Drag: return fmt::format("drag {} {} {} {}", from.x, from.y, to.x, to.y);
        case Kind::KeyEscape: return "key escape";
        case Kind::Screenshot: return fmt::format("screenshot {}", argument);
    }
    return {};
}

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    Script script;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const auto end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = WithoutComment(Trim(text.substr(pos, end - pos)));
        pos = end + 1;
        ++lineNumber;
        if (line.empty()) continue;

        auto fail = [&](std::string what) {
            error = fmt::format("line {}: {}: {}", lineNumber, what, line);
            return std::nullopt;
        };

        std::string_view rest;
        const std::string_view verb = TakeWord(line, rest);
        ScriptAction action;
        action.line = lineNumber;

        if (verb == "wait") {
            auto n = ParseCount(rest);
            if (!n) return fail("wait needs a frame count");
            action.kind = ScriptAction::Kind::Wait;
            action.frames = *n;
        } else if (verb == "wait-active" || verb == "wait-inactive") {
            action.kind = verb == "wait-active" ? ScriptAction::Kind::WaitActive : ScriptAction::Kind::WaitInactive;
            action.frames = DefaultWaitActiveFrames;
            // Object names may hold spaces ("item (0)"), so a trailing count is
            // only taken as one when something stands before it.
            const auto lastSpace = rest.find_last_of(" \t");
            if (lastSpace != std::string_view::npos) {
                if (auto n = ParseCount(rest.substr(lastSpace + 1))) {
                    action.frames = *n;
                    rest = Trim(rest.substr(0, lastSpace));
                }
            }
            if (rest.empty()) return fail(fmt::format("{} needs an object path", verb));
            action.argument = std::string(rest);
        } else if (verb == "click") {
            if (rest.empty()) return fail("click needs an object path");
            action.kind = ScriptAction::Kind::Click;
            action.argument = std::string(rest);
        } else if (verb == "drag") {
            float values[4];
            std::string_view words = rest;
            for (float& v : values) {
                std::string_view after;
                auto parsed = ParseCoordinate(TakeWord(words, after));
                if (!parsed) return fail("drag needs four numbers X1 Y1 X2 Y2");
                v = *parsed;
                words = after;
            }
            if (!words.empty()) return fail("drag needs four numbers X1 Y1 X2 Y2");
            action.kind = ScriptAction::Kind::Drag;
            action.from = {values[0], values[1]};
            action.to = {values[2], values[3]};
        } else if (verb == "key") {
            if (rest != "escape") return fail("the only key is escape");
            action.kind = ScriptAction::Kind::KeyEscape;
        } else if (verb == "screenshot") {
            if (rest.empty()) return fail("screenshot needs a file name");
            if (!ImageFormatFor(std::string(rest))) return fail("a screenshot is written as .png, .jpg or .jpeg");
            action.kind = ScriptAction::Kind::Screenshot;
            action.argument = std::string(rest);
        } else {
            error = fmt::format("line {}: unknown action '{}'", lineNumber, verb);
            return std::nullopt;
        }
        script._actions.push_back(std::move(action));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot read the script", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = fmt::format("{}: {}", path, error);
    return script;
}

}  // namespace engine
