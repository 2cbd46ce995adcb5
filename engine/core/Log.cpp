#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace engine {

namespace {

std::shared_ptr<spdlog::sinks::dist_sink_mt>& Dist() {
    static auto dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    return dist;
}

// The sinks Init added, so a later Init replaces them but leaves a test's
// capture attached.
std::vector<spdlog::sink_ptr>& OwnSinks() {
    static std::vector<spdlog::sink_ptr> sinks;
    return sinks;
}

std::shared_ptr<spdlog::logger> MakeLogger() {
    auto logger = std::make_shared<spdlog::logger>("townguard", Dist());
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    // Libraries that log through spdlog's default logger end up in the same place.
    spdlog::set_default_logger(logger);
    return logger;
}

}  // namespace

spdlog::logger& Log::Logger() {
    static std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return *logger;
}

void Log::Init(bool toStderr, const std::filesystem::path& logFile) {
    Logger();
    auto& dist = Dist();
    for (auto& sink : OwnSinks()) dist->remove_sink(sink);
    OwnSinks().clear();
    if (toStderr) {
        auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        err->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        OwnSinks().push_back(err);
        dist->add_sink(err);
    }
    if (!logFile.empty()) {
        try {
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), false);
            file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
            OwnSinks().push_back(file);
            dist->add_sink(file);
        } catch (const spdlog::spdlog_ex& e) {
            Logger().warn("cannot write the log file {}: {}", logFile.string(), e.what());
        }
    }
}

void Log::SetLevel(spdlog::level::level_enum level) { Logger().set_level(level); }

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> Snapshot() {
        std::lock_guard lock(mutex_);
        return lines;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines.clear();
    }

protected:
    std::vector<std::string> lines;

    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    Log::Logger();
    Dist()->add_sink(_sink);
}

LogCapture::~LogCapture() { Dist()->remove_sink(_sink); }

std::vector<std::string> LogCapture::Lines() const { return _sink->Snapshot(); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

void LogCapture::Clear() { _sink->Clear(); }

}  // namespace engine
