/*
 * Turns the words after "simulate" into options, plays the run and reports on it. Everything that
 * can be refused, from the arguments to the report folder and the store, is checked before play
 * starts and ends in ExitUsage. The summary goes to `out` and problems go to `err`; the report
 * files are written after the summary is printed. The exit code says a stall was found only if the
 * requested report was written.
 */
#include "app/simulate/SimulateCommand.h"

#include "app/simulate/ProgressChart.h"
#include "app/simulate/ProgressBar.h"
#include "app/simulate/Simulator.h"
#include "engine/core/Log.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace sim {

namespace {

// Accepts the text only if all of it is one number that fits T: "12x", an empty text and a leading
// space or plus sign fail. For the seed, "-1" and 5000000000 fail as well.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

struct Request {
    Simulator::Options options;
    // Empty means that no report was asked for.
    std::string report;
};

// Returns the problem as text, or nullopt when all arguments were accepted. An option given twice
// keeps its last value.
std::optional<std::string> Parse(const std::vector<std::string>& args, Request& request) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Cut at the first "=", so "--report=a=b" means the folder "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Without an inline value this takes the next word and moves `i` past it, so each option
        // may call it only once.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            return std::string_view(args[++i]);
        };
        auto needs = [&](std::string_view what) { return fmt::format("{} needs {}", arg, what); };
        if (arg == "--hours") {
            auto v = value();
            double h = 0;
            // from_chars reads "inf" and "nan" as numbers, hence the isfinite test. An endless run
            // would never reach its end time.
            if (!v || !ParseNumber(*v, h) || !std::isfinite(h) || h <= 0 || h > 10000) {
                return needs("a number of hours above 0");
            }
            request.options.hours = h;
        } else if (arg == "--seed") {
            auto v = value();
            uint32_t seed = 0;
            if (!v || !ParseNumber(*v, seed)) return needs("a whole number from 0 to 4294967295");
            request.options.seed = seed;
        } else if (arg == "--policy") {
            auto v = value();
            auto policy = v ? ParsePolicy(*v) : std::nullopt;
            if (!policy) return needs("idle or greedy");
            request.options.policy = *policy;
        } else if (arg == "--report" || arg == "--data-dir") {
            auto v = value();
            // An empty folder, as in "--data-dir=", is refused because an empty dataDir stands for
            // a fresh store.
            if (!v || v->empty()) return needs("a folder");
            if (arg == "--report") {
                request.report = std::string(*v);
            } else {
                request.options.dataDir = std::string(*v);
            }
        } else {
            // Echoes args[i] and not `arg`, which has lost its "=value" part by now.
            return fmt::format("unknown argument '{}' (usage: townguard [--data-dir DIR] {})", args[i],
                               SimulateCommand::Usage);
        }
    }
    return std::nullopt;
}

// The report's folder, made now if it is missing: hours of play must not end
// in a report that cannot be written. Empty, or why not.
std::string PrepareReportFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        return fmt::format("--report {}: a file of that name is there, not a folder", dir.string());
    }
    // create_directories also returns false when the folder already exists; only an error code
    // makes that a failure.
    if (!std::filesystem::create_directories(dir, ec) && ec) {
        return fmt::format("--report {}: cannot make the folder: {}", dir.string(), ec.message());
    }
    // A folder that was already there may be read-only. Creating files in it takes both write and
    // search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return fmt::format("--report {}: cannot write in the folder: {}", dir.string(), std::strerror(errno));
    }
    return {};
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Flushing first brings out errors that buffering would hide, such as a full disk. A file that
    // could not be opened gives false here too.
    return static_cast<bool>(out.flush());
}

}  // namespace

int SimulateCommand::Run(const std::string& dataDir, const std::vector<std::string>& args, std::FILE* out,
                         std::FILE* err) {
    Request request;
    // Set before parsing, so a --data-dir among `args` replaces it.
    request.options.dataDir = dataDir;
    if (auto problem = Parse(args, request)) {
        // The argument echoed is whatever was typed: escaped, one line.
        std::fprintf(err, "townguard simulate: %s\n", engine::Log::OneLine(*problem).c_str());
        return ExitUsage;
    }
    // The bar is drawn only on a terminal, which keeps it out of a redirected error stream.
    request.options.progressBar = ProgressBar::IsTerminal(err);
    if (!request.report.empty()) {
        if (const std::string problem = PrepareReportFolder(request.report); !problem.empty()) {
            std::fprintf(err, "townguard simulate: %s\n", engine::Log::OneLine(problem).c_str());
            return ExitUsage;
        }
    }

    std::string error;
    auto simulator = Simulator::Create(request.options, error);
    if (!simulator) {
        std::fprintf(err, "townguard simulate: %s\n", engine::Log::OneLine(error).c_str());
        return ExitUsage;
    }
    simulator->Run();

    const std::string summary = simulator->Summary();
    // Printed before any file is written, so a failed report does not lose the results.
    std::fputs(summary.c_str(), out);
    std::fprintf(out, "speed: %.0f game seconds per wall second\n", simulator->Speed());

    if (!request.report.empty()) {
        const std::filesystem::path dir = request.report;
        // If progress.csv fails, summary.txt is not tried.
        if (!WriteFile(dir / "progress.csv", simulator->Log().Csv()) || !WriteFile(dir / "summary.txt", summary)) {
            std::fprintf(err, "townguard simulate: cannot write the report in %s\n",
                         engine::Log::Printable(dir.string(), 1024).c_str());
            return ExitFailed;
        }
        const std::string title =
            fmt::format("Townguard, {} player, seed {}", PolicyName(request.options.policy), request.options.seed);
        if (!ProgressChart::Write(dir / "progress.png", simulator->Log().Rows(), title, error)) {
            std::fprintf(err, "townguard simulate: no chart: %s\n", engine::Log::OneLine(error).c_str());
            return ExitFailed;
        }
    }
    // Reached only once the report, if any, is complete: ExitFailed takes precedence over
    // ExitStalled.
    return simulator->Stalls().Any() ? ExitStalled : ExitOk;
}

}  // namespace sim
