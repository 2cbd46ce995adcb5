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
    // Sends lines to stderr (when `toStderr`) and, if given, to a log file.
    static void Init(bool toStderr, const std::filesystem::path& logFile = {});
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
