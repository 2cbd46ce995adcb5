/*
 * Turns script text into a list of actions, and reads that text from disk. Load checks and reads
 * the file, then hands the text to Parse, which takes it line by line: trim, split off the verb,
 * check the operands that verb needs, append one ScriptAction. The first bad line ends the parse
 * with nullopt and a message in `error`, so a caller gets either a whole script or none. Describe
 * goes the other way, from an action back to its script form.
 */
#include "engine/script/Script.h"

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// The carriage return is in the set so that lines ending in CRLF parse like the rest. The result
// is a view into `s` and lives no longer than the text behind it.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first word; `rest` gets what follows, trimmed.
std::string_view TakeWord(std::string_view s, std::string_view& rest) {
    // Expects `s` to be trimmed already, since a leading blank would give an empty word. "drag 1
    // 2" returns "drag" and leaves "1 2" in `rest`.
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
    // from_chars stops at the first character it cannot use, so the pointer check is what refuses
    // "12a" or "5 6". An empty word and a number too large for int come back as errors, and "-1"
    // converts but is refused for its sign.
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<float> ParseCoordinate(std::string_view word) {
    float value = 0;
    auto [ptr, ec] = FromChars(word.data(), word.data() + word.size(), value);
    // Infinity and NaN are refused even if the conversion accepts them, so a drag has finite end
    // points.
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string ScriptAction::Describe() const {
    switch (kind) {
        case Kind::Wait: return fmt::format("wait {}", frames);
        // The limit is printed even where the script left it out: "wait-active Menu" reads back as
        // "wait-active Menu 3600".
        case Kind::WaitActive: return fmt::format("wait-active {} {}", argument, frames);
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
    // With `<=`, an empty text or one ending in a newline yields a last empty line, which is
    // skipped below. The last line sets `pos` to size + 1, which ends the loop.
    while (pos <= text.size()) {
        const auto end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before the skip, so comments and blank lines keep the reported numbers in step
        // with an editor.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](std::string what) {
            error = fmt::format("line {}: {}: {}", lineNumber, what, Log::Printable(line));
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
        } else if (verb == "wait-active") {
            action.kind = ScriptAction::Kind::WaitActive;
            action.frames = DefaultWaitActiveFrames;
            // Object names may hold spaces ("item (0)"), so a trailing count is
            // only taken as one when something stands before it.
            const auto lastSpace = rest.find_last_of(" \t");
            // "item (0)" keeps its last word, as "(0)" is no count, while "item 2 60" becomes the
            // path "item 2" with a limit of 60. A lone "60" has no space in it and is taken as a
            // path.
            if (lastSpace != std::string_view::npos) {
                if (auto n = ParseCount(rest.substr(lastSpace + 1))) {
                    action.frames = *n;
                    rest = Trim(rest.substr(0, lastSpace));
                }
            }
            if (rest.empty()) return fail("wait-active needs an object path");
            action.argument = std::string(rest);
        } else if (verb == "click") {
            if (rest.empty()) return fail("click needs an object path");
            action.kind = ScriptAction::Kind::Click;
            action.argument = std::string(rest);
        } else if (verb == "drag") {
            float values[4];
            std::string_view words = rest;
            // A missing number shows up as an empty word, which ParseCoordinate refuses; anything
            // left after the fourth number is refused below.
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
            action.kind = ScriptAction::Kind::Screenshot;
            action.argument = std::string(rest);
        } else {
            error = fmt::format("line {}: unknown action '{}'", lineNumber, Log::Printable(verb));
            return std::nullopt;
        }
        script._actions.push_back(std::move(action));
    }
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    const std::string shown = Log::Printable(path, 1024);
    const auto refuse = [&](std::string why) {
        error = fmt::format("{}: {}", shown, why);
        return std::nullopt;
    };
    // Looked at before it is opened: opening a pipe would wait for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return refuse(fmt::format("cannot read the script: {}", std::generic_category().message(errno)));
    }
    if (!S_ISREG(info.st_mode)) return refuse("cannot read the script: not a regular file");
    if (info.st_size > static_cast<off_t>(MaxFileBytes)) {
        return refuse(fmt::format("the script is larger than {} bytes", MaxFileBytes));
    }
    // Should a pipe have taken the file's place since the stat, O_NONBLOCK lets the open return at
    // once, and the fstat below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(fmt::format("cannot read the script: {}", std::generic_category().message(errno)));
    // Read to the bound and one byte past it, so a file that grows while it
    // is read (or was swapped after the look) is still refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("cannot read the script: not a regular file");
    }
    std::string text;
    text.resize(MaxFileBytes + 1);
    size_t size = 0;
    bool failed = false;
    while (!failed && size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        // A read may return fewer bytes than asked for, so the loop goes on until end of file, an
        // error or a full buffer. A read interrupted by a signal is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    // Saved before close, which may overwrite errno.
    const int readError = errno;
    ::close(fd);
    if (failed) return refuse(fmt::format("cannot read the script: {}", std::generic_category().message(readError)));
    if (size > MaxFileBytes) return refuse(fmt::format("the script is larger than {} bytes", MaxFileBytes));
    // Drops the unused zero bytes of the buffer, which Parse would otherwise read as part of the
    // script.
    text.resize(size);
    auto script = Parse(text, error);
    if (!script) error = fmt::format("{}: {}", shown, error);
    return script;
}

}  // namespace engine
