#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The diagnostic log: English lines for the developer, never shown to the player.
class Log {
public:
    // Sends lines to the terminal (when `toTerminal`) and, if given, to a log
    // file. The file keeps every line; the terminal (stderr, or the browser's
    // console) only warnings and errors, unless `verbose`.
    static void Init(bool toTerminal, const std::filesystem::path& logFile = {}, bool verbose = false);
    static void SetLevel(spdlog::level::level_enum level);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Logger().info(format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warn(fmt::format_string<Args...> format, Args&&... args) {
        Logger().warn(format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Logger().error(format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Logger().debug(format, std::forward<Args>(args)...);
    }
    static void Info(std::string_view line) { Logger().info(line); }

    static spdlog::logger& Logger();

    // Text from outside the program (stored keys and values, script lines,
    // file names) made safe to print on one line: control characters, the
    // terminal's escape sequences and bytes that are not UTF-8 become
    // backslash escapes (\n, \t, \x1b, \u0085), a backslash is doubled, and
    // anything beyond `limit` bytes is cut, saying how long the whole was.
    // Plain and Korean text is left as it is.
    static std::string Printable(std::string_view text, size_t limit = ExcerptBytes);
    // The same for a whole message that may already hold printable excerpts:
    // backslashes stay single. What the log does to every line it writes.
    static std::string OneLine(std::string_view text, size_t limit = LineBytes);
    static constexpr size_t ExcerptBytes = 120;

    // The log file is rotated at this size, keeping this many older files, so
    // weeks of play stay within a few megabytes.
    static constexpr size_t FileBytes = 1024 * 1024;
    static constexpr size_t OldFiles = 2;
    // A line longer than this is cut before it reaches the file or the terminal.
    static constexpr size_t LineBytes = 4096;
};

// Records every log line while it lives; tests read what the game said.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace engine
