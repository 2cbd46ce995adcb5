// The program as a player or a tester runs it: flags, the store tool, scripts.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome RunProgram(const std::string& args) {
    const std::string command = Quote(TOWNGUARD_BINARY) + " " + args + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) outcome.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

size_t LineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

class CommandLineTest : public ::testing::Test {
protected:
    std::string DataDirFlag() const { return "--data-dir " + Quote(dir.Path().string()); }
    std::string WriteScript(const std::string& text) const {
        const auto path = dir.Path() / "run.txt";
        std::ofstream(path) << text;
        return Quote(path.string());
    }
    testsupport::TempDir dir;
};

TEST_F(CommandLineTest, HeadlessRunStoresAndReadsBack) {
    auto run = RunProgram("--headless --frames 120 " + DataDirFlag());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    auto set = RunProgram(DataDirFlag() + " prefs set Key_Gold int 5");
    EXPECT_EQ(set.exitCode, 0) << set.output;
    auto get = RunProgram(DataDirFlag() + " prefs get Key_Gold");
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "5\n");
}

TEST_F(CommandLineTest, BadInputGivesOneClearLineAndANonZeroExit) {
    testsupport::TempDir other;
    const std::string file = (other.Path() / "file").string();
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        int exitCode;
        std::string mentions;
    };
    const Case cases[] = {
        {"--bogus", 2, "--bogus"},
        {"--frames ten", 2, "--frames"},
        {"--frames 5 --seconds 1 --headless", 2, "--seconds"},
        {"--seed -4 --headless --frames 1", 2, "--seed"},
        {"--headless", 2, "--headless needs"},
        {"--headless --frames 1 --data-dir " + Quote(file + "/sub"), 2, file},
        {"--headless --script /nonexistent/run.txt", 2, "/nonexistent/run.txt"},
        {DataDirFlag() + " prefs set Key_Gold int lots", 2, "lots"},
        {DataDirFlag() + " prefs get Key_Absent", 1, "Key_Absent"},
        {DataDirFlag() + " prefs frobnicate", 2, "frobnicate"},
    };
    for (const auto& c : cases) {
        auto run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, ScriptErrorsStopTheRunWithTheirLine) {
    auto syntax = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait 2\nwait lots\n"));
    EXPECT_EQ(syntax.exitCode, 2) << syntax.output;
    EXPECT_NE(syntax.output.find("line 2"), std::string::npos) << syntax.output;

    auto missing = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait 2\nclick Nowhere/btnNone\n"));
    EXPECT_EQ(missing.exitCode, 3) << missing.output;
    EXPECT_NE(missing.output.find("Nowhere/btnNone"), std::string::npos) << missing.output;

    auto timeout = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait-active Nowhere 5\n"));
    EXPECT_EQ(timeout.exitCode, 3) << timeout.output;
    EXPECT_NE(timeout.output.find("after 5 frames"), std::string::npos) << timeout.output;
}

TEST_F(CommandLineTest, ScreenshotIsAPortraitPng) {
    const auto png = dir.Path() / "shot.png";
    auto run = RunProgram("--headless --frames 30 " + DataDirFlag() + " --screenshot " + Quote(png.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 720);
    EXPECT_EQ(be32(20), 1280);
}

}  // namespace
