#include "engine/core/Log.h"

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace engine {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when the bytes there
// are not one (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, point = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, point = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, point = lead & 0x07;
    else return 0;
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

uint32_t CodePoint(std::string_view text, size_t i, size_t length) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    if (length == 1) return byte(i);
    uint32_t point = byte(i) & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) point = (point << 6) | (byte(i + k) & 0x3F);
    return point;
}

// Characters that move the cursor, end a line or start a terminal command
// when printed: the C0 and C1 controls, DEL, and the Unicode line and
// paragraph separators.
bool IsControl(uint32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029;
}

// `doubleBackslash` makes the escaping reversible; the log's last line of
// defence leaves backslashes alone, since the text it sees may already have
// been made printable once.
// Appends to `out`, so a caller that logs often can keep one buffer.
void EscapeInto(std::string& out, std::string_view text, size_t limit, bool doubleBackslash) {
    const size_t start = out.size();
    out.reserve(start + std::min(text.size(), limit) + 8);
    size_t i = 0;
    for (; i < text.size() && out.size() - start < limit;) {
        const size_t length = Utf8Length(text, i);
        if (length == 0) {
            fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const uint32_t point = CodePoint(text, i, length);
        if (point == '\\' && doubleBackslash) out += "\\\\";
        else if (point == '\n') out += "\\n";
        else if (point == '\r') out += "\\r";
        else if (point == '\t') out += "\\t";
        else if (point < 0x80 && IsControl(point)) fmt::format_to(std::back_inserter(out), "\\x{:02x}", point);
        else if (IsControl(point)) fmt::format_to(std::back_inserter(out), "\\u{:04x}", point);
        else out.append(text.substr(i, length));
        i += length;
    }
    if (i < text.size()) fmt::format_to(std::back_inserter(out), "... ({} bytes in all)", text.size());
}

std::string Escape(std::string_view text, size_t limit, bool doubleBackslash) {
    std::string out;
    EscapeInto(out, text, limit, doubleBackslash);
    return out;
}

// %q: the message, escaped and cut, so that no line the program logs can
// break into two or send commands to a terminal, whatever text it carries.
class PrintablePayload : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        // Each sink formats under its own lock with its own copy of this
        // flag, so the buffer is never shared; it keeps its storage between
        // lines, the longest line (cut at the limit, one escape and the
        // length note past it) fitting from the start.
        if (_text.capacity() == 0) _text.reserve(Log::LineBytes + 64);
        _text.clear();
        EscapeInto(_text, std::string_view(msg.payload.data(), msg.payload.size()), Log::LineBytes, false);
        dest.append(_text.data(), _text.data() + _text.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<PrintablePayload>(); }

private:
    std::string _text;
};

std::unique_ptr<spdlog::formatter> PrintableFormatter(const std::string& pattern) {
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<PrintablePayload>('q').set_pattern(pattern);
    return formatter;
}

#ifdef __EMSCRIPTEN__
// The browser's console, each line at its own level, so the console's
// filters work: information to console.log, warnings to console.warn,
// errors to console.error.
class ConsoleSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // The formatter ends the line; the console adds its own.
        std::string text(line.data(), line.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (msg.level >= spdlog::level::err) {
            emscripten_console_error(text.c_str());
        } else if (msg.level == spdlog::level::warn) {
            emscripten_console_warn(text.c_str());
        } else {
            emscripten_console_log(text.c_str());
        }
    }
    void flush_() override {}
};
#endif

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

void Log::Init(bool toTerminal, const std::filesystem::path& logFile, bool verbose) {
    Logger();
    auto& dist = Dist();
    for (auto& sink : OwnSinks()) dist->remove_sink(sink);
    OwnSinks().clear();
    if (toTerminal) {
#ifdef __EMSCRIPTEN__
        auto terminal = std::make_shared<ConsoleSink>();
        terminal->set_formatter(PrintableFormatter("%l %q"));
#else
        auto terminal = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        terminal->set_formatter(PrintableFormatter("[%H:%M:%S.%e] %^%l%$ %q"));
#endif
        // A player (or a script) at the terminal hears of what went wrong;
        // the story of the run is in the log file.
        terminal->set_level(verbose ? spdlog::level::trace : spdlog::level::warn);
        OwnSinks().push_back(terminal);
        dist->add_sink(terminal);
    }
    if (!logFile.empty()) {
        try {
            // Rotated by size: townguard.log, then townguard.1.log and
            // townguard.2.log hold the older lines.
            auto file =
                std::make_shared<spdlog::sinks::rotating_file_sink_mt>(logFile.string(), FileBytes, OldFiles, false);
            file->set_formatter(PrintableFormatter("[%Y-%m-%d %H:%M:%S.%e] %l %q"));
            OwnSinks().push_back(file);
            dist->add_sink(file);
        } catch (const spdlog::spdlog_ex& e) {
            Logger().warn("cannot write the log file {}: {}", Printable(logFile.string()), e.what());
        }
    }
}

std::string Log::Printable(std::string_view text, size_t limit) { return Escape(text, limit, true); }

std::string Log::OneLine(std::string_view text, size_t limit) { return Escape(text, limit, false); }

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
