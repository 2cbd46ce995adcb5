// `townguard simulate` as a designer runs it: its arguments, its report and
// its exit codes.
#include "app/simulate/SimulateCommand.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sim {

namespace {

// What one in-process call leaves behind: its return code and the full text of each stream, kept
// apart so a test can demand that one of them stays empty.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Takes over the stream: it rewinds first, because writing left the position at the end, and
// closes it after reading, so the caller must not use `f` again.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
    std::fclose(f);
    return text;
}

Outcome Simulate(const std::string& dataDir, const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = SimulateCommand::Run(dataDir, args, out, err);
    // Braces evaluate left to right, and each temporary file is read and closed exactly once here.
    return {code, ReadAll(out), ReadAll(err)};
}

// Binary mode keeps the bytes as written, which the PNG check needs. A file that can't be opened
// gives an empty string, so a missing report fails the caller's comparison.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(SimulateCommand, RefusesABadRequestWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--hours", "0"}, "--hours needs a number of hours above 0"},
        {{"--hours", "many"}, "--hours needs a number of hours above 0"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--policy", "lazy"}, "--policy needs idle or greedy"},
        {{"--report"}, "--report needs a folder"},
        {{"--fast"}, "unknown argument '--fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome o = Simulate("", c.args);
        EXPECT_EQ(o.exitCode, SimulateCommand::ExitUsage);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // Exactly one newline means a single finished line, with no usage text after it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
}

// Refused before an hour of play, not after it: nothing is played and no
// summary printed.
TEST(SimulateCommand, AReportFolderThatCannotBeHadIsRefusedBeforeTheRun) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.Path() / "taken";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::filesystem::path report;
        const char* says;
    };
    // The first path is itself a regular file; the second lies beneath that file, so no folder can
    // be created there. Each has its own message.
    const Case cases[] = {
        {file, "a file of that name is there, not a folder"},
        {file / "report", "cannot make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.string());
        // The hours are valid, so only the folder can be the reason for refusal.
        const Outcome o = Simulate("", {"--hours", "1", "--report", c.report.string()});
        EXPECT_EQ(o.exitCode, SimulateCommand::ExitUsage);
        EXPECT_NE(o.err.find(c.report.string()), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.out.empty()) << o.out;
    }
    // The refusal must leave the user's existing file untouched.
    EXPECT_EQ(Slurp(file), "not a folder");
}

TEST(SimulateCommand, WritesTheReportAndPlaysOnTheGivenStore) {
    testsupport::TempDir store;
    testsupport::TempDir report;
    // The hours use the `--name=value` form and the rest separate words, so both spellings are
    // covered.
    const Outcome o = Simulate(store.Path().string(), {"--hours=0.1", "--seed", "3", "--policy", "idle", "--report",
                                                       report.Path().string()});
    EXPECT_EQ(o.exitCode, SimulateCommand::ExitOk) << o.out << o.err;
    EXPECT_NE(o.out.find("policy idle, seed 3, given store"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("stalls: none"), std::string::npos) << o.out;
    EXPECT_TRUE(o.err.empty()) << "no progress bar off a terminal: " << o.err;

    const std::string csv = Slurp(report.Path() / "progress.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "minute,stage,highest_stage,gold,cards,highest_hero,enemies_alive,game_overs,gold_earned,gold_spent");
    // 0.1 hours is 6 minutes; with a row for minute 0 that makes 7 rows, plus the header.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 7) << "minutes 0 to 6";
    // The saved summary equals the printed one up to `speed:`, which appears only on the terminal
    // stream.
    EXPECT_EQ(Slurp(report.Path() / "summary.txt"), o.out.substr(0, o.out.find("speed:")));
    const std::string png = Slurp(report.Path() / "progress.png");
    // Stops here on a missing or stub file; `substr(1, 3)` would throw on an empty string. A PNG
    // signature is 8 bytes, with the letters after the first.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The game was played on the given store and saved there.
    EXPECT_TRUE(std::filesystem::exists(store.Path() / "prefs.sqlite3"));
}

}  // namespace sim
