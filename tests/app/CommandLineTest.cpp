// The program as a player or a tester runs it: flags, the store tool, scripts.
#include "support/TempDir.h"

#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;
using testsupport::Quote;
using testsupport::RunProgram;

// Counts newline characters, so "a\nb" gives 1 and text without a final newline loses its last
// line. A check for one line therefore also demands that the message ends in a newline.
size_t LineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// A file that cannot be opened gives an empty string and no error. That lets a test add up the
// store and its journal without asking whether the journal exists, but a missing file and an empty
// one look the same.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The program started in the background with stdout and stderr on a pipe.
struct Background {
    pid_t pid = -1;
    // The read end of the pipe. Finish closes it, so nothing can be read from the program
    // afterwards.
    int output = -1;
    // What WaitFor has read so far. Finish throws away what it reads, so a test that needs the
    // last lines has to get them through WaitFor first.
    std::string seen;

    // Reads until `text` has been printed; false if the program ended first.
    bool WaitFor(const std::string& text) {
        std::array<char, 4096> buffer{};
        // The whole of `seen` is searched and not just the newest piece, so a text split between
        // two reads is still found, and one that came with an earlier read returns at once.
        while (seen.find(text) == std::string::npos) {
            const ssize_t n = read(output, buffer.data(), buffer.size());
            // 0 means every write end is closed, which is how the program's end shows here; a read
            // error counts the same.
            if (n <= 0) return false;
            seen.append(buffer.data(), static_cast<size_t>(n));
        }
        return true;
    }
    // Reads to the end and returns the exit code.
    int Finish() {
        std::array<char, 4096> buffer{};
        // The pipe is emptied before waitpid. A pipe holds a limited amount, so a program with
        // much to print would block on its write while this side waited for it to exit, and
        // neither would go on.
        while (read(output, buffer.data(), buffer.size()) > 0) {
        }
        close(output);
        int status = 0;
        waitpid(pid, &status, 0);
        // An end by a signal has no exit code and becomes -1, which no program returns, so a crash
        // cannot pass for an expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// `before_exec` runs in the child (to change user, say).
Background Start(const std::vector<std::string>& args, const std::function<void()>& beforeExec = {}) {
    int fds[2];
    Background run;
    if (pipe(fds) != 0) return run;
    run.pid = fork();
    if (run.pid == 0) {
        // Both streams go into the same pipe, so the text arrives in the order it was written. The
        // two original ends are closed below, as the program needs only descriptors 1 and 2.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // Runs after the redirection, so anything it prints lands in the pipe too, and before
        // execv, so a change of user holds for the program from its first instruction.
        if (beforeExec) beforeExec();
        // By convention the first argument is the program itself. The pointers lead into `args`,
        // which stays alive until execv replaces the process, and the null pointer ends the list.
        // No shell is involved, so callers pass arguments unquoted.
        std::vector<char*> argv = {const_cast<char*>(TOWNGUARD_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TOWNGUARD_BINARY, argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run and print a second time. 127 is the
        // shell's code for a command that cannot be run.
        _exit(127);
    }
    // The parent has to drop its own write end: while it stays open the pipe never reports its
    // end, and WaitFor and Finish would block for good after the program is gone.
    close(fds[1]);
    run.output = fds[0];
    return run;
}

// Like RunProgram, but with separate arguments and a hook in the child. It collects the output
// itself because Finish discards what it reads; by then the pipe is at its end, so Finish only
// closes it and fetches the exit code.
Outcome RunAs(const std::vector<std::string>& args, const std::function<void()>& beforeExec) {
    Background run = Start(args, beforeExec);
    Outcome outcome;
    std::array<char, 4096> buffer{};
    ssize_t n;
    while ((n = read(run.output, buffer.data(), buffer.size())) > 0) outcome.output.append(buffer.data(), static_cast<size_t>(n));
    outcome.exitCode = run.Finish();
    return outcome;
}

// The stored time-stamp text of a moment `seconds` from now: 100 ns ticks
// since 0001-01-01 with the top bit marking local time.
std::string StampFromNow(long long seconds) {
    const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count();
    // The large constant is the distance from 0001-01-01 to the Unix epoch: 719162 days of
    // 864000000000 ticks. The product with 10000000 turns seconds into ticks of 100 ns.
    const unsigned long long ticks = static_cast<unsigned long long>((now + seconds) * 10000000LL + 621355968000000000LL);
    // With the top bit set the value is negative as a signed number, so the stored text starts
    // with a minus sign.
    return std::to_string(static_cast<long long>(ticks | (1ULL << 63)));
}

// Gives each test a data folder of its own: gtest builds a new fixture object for every test, so
// stored values and logs do not carry over from one test to the next. The helpers return text
// ready for a command line, with the paths quoted.
class CommandLineTest : public ::testing::Test {
protected:
    std::string DataDirFlag() const { return "--data-dir " + Quote(dir.Path().string()); }
    std::string WriteScript(const std::string& text) const {
        // The name is fixed, so a second call within a test replaces the first script. The stream
        // is a temporary that closes at the end of its statement, so the text is on disk before
        // the path is handed out.
        const auto path = dir.Path() / "run.txt";
        std::ofstream(path) << text;
        return Quote(path.string());
    }
    testsupport::TempDir dir;
};

TEST_F(CommandLineTest, HeadlessRunStoresAndReadsBack) {
    auto run = RunProgram("--headless --frames 120 " + DataDirFlag());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // Setting and getting are two separate processes, so the 5 can only have come through the data
    // folder. The exact comparison also shows that get prints the bare value and nothing around
    // it.
    auto set = RunProgram(DataDirFlag() + " prefs set Key_Gold int 5");
    EXPECT_EQ(set.exitCode, 0) << set.output;
    auto get = RunProgram(DataDirFlag() + " prefs get Key_Gold");
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "5\n");
}

TEST_F(CommandLineTest, BadInputGivesOneClearLineAndANonZeroExit) {
    testsupport::TempDir other;
    // A plain file stands where the data path needs a folder, so "file/sub" cannot be created by
    // any user, root included.
    const std::string file = (other.Path() / "file").string();
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        int exitCode;
        std::string mentions;
    };
    // The one case that ends in 1 is a well-formed question without an answer, a get of a key that
    // is not stored; the rest are refused with 2. Two rows are near misses: Key_Glod for Key_Gold,
    // and the format key 012, whose plain form 12 is accepted in a later test.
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
        {DataDirFlag() + " prefs set Key_Glod int 5", 2, "Key_Glod"},
        {DataDirFlag() + " prefs set Key_TutorialDone int 1", 2, "as bool"},
        {DataDirFlag() + " prefs set Key_UnitLevelFormat012 int 1", 2, "Key_UnitLevelFormat012"},
        {"--headless --frames 1 --screenshot shot.gif " + DataDirFlag(), 2, "shot.gif"},
        {"--headless --frames 1 --screenshot shot " + DataDirFlag(), 2, ".png, .jpg or .jpeg"},
        {"objects extra", 2, "extra"},
        {"--lang fr --headless --frames 1 " + DataDirFlag(), 2, "--lang needs ko or en"},
        {"--lang EN --headless --frames 1 " + DataDirFlag(), 2, "--lang needs ko or en"},
        {"--headless --frames 1 --lang", 2, "--lang needs ko or en"},
    };
    // EXPECT and not ASSERT, with the arguments in the message, so one failing row does not hide
    // the rows after it.
    for (const auto& c : cases) {
        auto run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, ScriptErrorsStopTheRunWithTheirLine) {
    // The exit code tells two kinds of failure apart: 2 for a script line that cannot be read, as
    // here, and 3 for a line that reads well but fails while the game runs, as in the three runs
    // below.
    auto syntax = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait 2\nwait lots\n"));
    EXPECT_EQ(syntax.exitCode, 2) << syntax.output;
    EXPECT_NE(syntax.output.find("line 2"), std::string::npos) << syntax.output;

    auto missing = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait 2\nclick Nowhere/btnNone\n"));
    EXPECT_EQ(missing.exitCode, 3) << missing.output;
    EXPECT_NE(missing.output.find("Nowhere/btnNone"), std::string::npos) << missing.output;

    // No object is called Nowhere, so the wait can only end by its limit, the number behind the
    // path. The opposite wait below uses Bottom, which is on screen and stays there.
    auto timeout = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait-active Nowhere 5\n"));
    EXPECT_EQ(timeout.exitCode, 3) << timeout.output;
    EXPECT_NE(timeout.output.find("after 5 frames"), std::string::npos) << timeout.output;

    auto shown = RunProgram("--headless " + DataDirFlag() + " --script " + WriteScript("wait-inactive Bottom 4\n"));
    EXPECT_EQ(shown.exitCode, 3) << shown.output;
    EXPECT_NE(shown.output.find("still active after 4 frames"), std::string::npos) << shown.output;
}

// A key the game does not read, or a type it does not read it as, needs
// --force; the game's own keys, format keys included, go in as they are.
TEST_F(CommandLineTest, PrefsSetTakesTheGamesKeysOrForce) {
    // The first three lines pass as they are. The last three need the flag, each for another
    // reason: a stamp that is not in ticks, a key the game does not know, and an int where it
    // reads a bool.
    const std::string cases[] = {
        "set Key_UnitLevelFormat12 int 3",
        "set Key_MergingBladesPosXFormat0 float 120.5",
        "set Key_AutoPlayTimeLeft string " + StampFromNow(600),
        "set --force Key_AutoPlayTimeLeft string 2024-05-01 12:34:56",
        "set --force Key_Glod int 7",
        "set --force Key_TutorialDone int 1",
    };
    for (const auto& c : cases) {
        auto run = RunProgram(DataDirFlag() + " prefs " + c);
        EXPECT_EQ(run.exitCode, 0) << c << "\n" << run.output;
    }
    EXPECT_EQ(RunProgram(DataDirFlag() + " prefs get Key_Glod").output, "7\n");
    // The forced int comes back as 1: it is stored with the type given, not turned into the bool
    // the game reads.
    EXPECT_EQ(RunProgram(DataDirFlag() + " prefs get Key_TutorialDone").output, "1\n");
}

TEST_F(CommandLineTest, HelpHasALineForEveryOptionAndAction) {
    auto run = RunProgram("--help");
    ASSERT_EQ(run.exitCode, 0);
    const char* entries[] = {"--headless", "--frames N", "--seconds S", "--seed N", "--data-dir DIR",
                             "--script FILE", "--screenshot FILE", "--font-dir DIR", "--ad-unit ID", "--verbose", "--help",
                             "--version", "wait N", "wait-active PATH", "wait-inactive PATH", "click PATH", "drag X1 Y1 X2 Y2",
                             "key escape", "screenshot FILE", "objects", "prefs list", "prefs get KEY",
                             "prefs set [--force] KEY", "prefs delete KEY"};
    for (const char* entry : entries) {
        // The newline, two spaces and trailing space pin an entry to the start of its own line. A
        // mention in running text does not count, and "wait N" is not satisfied by the line for
        // wait-active.
        EXPECT_NE(run.output.find(std::string("\n  ") + entry + " "), std::string::npos) << entry;
    }
    EXPECT_NE(run.output.find("--force"), std::string::npos);
    EXPECT_NE(run.output.find("Exit codes"), std::string::npos);
}

// The paths a script can click, from a store of its own: the player's data
// folder is left alone.
// The terminal hears of what went wrong (a repaired saved value) and of
// nothing else; the log file keeps every line; --verbose shows them all.
TEST_F(CommandLineTest, TheTerminalShowsWarningsAndErrorsUnlessVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        // A folder for each pass, not the fixture's: the first game repairs the value and fills
        // the log, so a second pass on the same folder would find nothing left to repair.
        testsupport::TempDir data;
        const std::string flag = "--data-dir " + Quote(data.Path().string());
        // Without --force the tool refuses a negative amount, and the game would have nothing to
        // warn about.
        ASSERT_EQ(RunProgram(flag + " prefs set --force Key_Gold int -5").exitCode, 0);
        auto run = RunProgram("--headless --frames 30 " + flag + (verbose ? " --verbose" : ""));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string log = ReadAll(data.Path() / "townguard.log");
        for (const std::string& text : {run.output, log}) {
            EXPECT_NE(text.find("warning repaired saved Key_Gold: -5 -> 0"), std::string::npos) << text;
        }
        EXPECT_NE(log.find("info loaded count 0"), std::string::npos) << log;
        // Compares presence with the flag, so it fails both ways: when the line is missing under
        // --verbose and when it appears without it.
        EXPECT_EQ(run.output.find("info loaded count 0") != std::string::npos, verbose) << run.output;
        if (!verbose) {
            EXPECT_EQ(run.output.find("info "), std::string::npos) << run.output;
        }
    }
}

TEST_F(CommandLineTest, ObjectsPrintsEveryClickablePathOnce) {
    // The variable moves the default data location into the empty test folder, since no --data-dir
    // is given. The last check of the test finds that folder still empty, which shows that the
    // command left nothing there.
    auto run = RunProgram("objects", "XDG_DATA_HOME=" + Quote(dir.Path().string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    for (size_t start = 0; start < run.output.size();) {
        const size_t end = run.output.find('\n', start);
        // With no newline left, `end` is npos and substr takes the rest of the text. An empty line
        // in the middle is kept as an empty string, so "a\n\nb" gives three entries and the check
        // further down fails on it.
        lines.push_back(run.output.substr(start, end - start));
        start = end == std::string::npos ? run.output.size() : end + 1;
    }
    for (const char* path : {"Bottom/btnSummon", "Bottom/btnUtil", "Popups/pnlUtil/btnClose",
                             "Popups/pnlGameOver/btnGet", "Popups/pnlUpgrade/btnClose",
                             "Popups/pnlSetting/content/Scroll View/Viewport/Content/btnSound"}) {
        // Whole lines are compared, so a longer path that contains this one does not add to the
        // count.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), path), 1) << path << "\n" << run.output;
    }
    for (const auto& line : lines) EXPECT_FALSE(line.empty() || line.find("info") != std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A press that a popup would take fails at once with the popup's name.
TEST_F(CommandLineTest, ClickFailsWhenAnotherObjectTakesThePress) {
    RunProgram(DataDirFlag() + " prefs set Key_TutorialDone bool true");
    RunProgram(DataDirFlag() + " prefs set Key_UnlockedIndex int 13");
    auto run = RunProgram("--headless " + DataDirFlag() + " --script " +
                          WriteScript("wait 5\nclick Bottom/btnUtil # opens the panel\n"
                                      "wait-active Popups/pnlUtil\nclick Bottom/btnSummon\n"));
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("line 4: click Bottom/btnSummon: the press lands on Popups/pnlUtil"), std::string::npos)
        << run.output;
}

// Without a display the game says so in one line instead of playing on in a
// window nobody sees; a display that does not answer is no display either.
TEST_F(CommandLineTest, NoDisplayIsOneLineAndExitTwo) {
    // Where SDL tries a display, D-Bus keeps memory to the end, which a
    // sanitizer build would report as the program's.
    const std::string keep = " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";
    // Each environment clears the variables that could lead to the tester's own desktop, then
    // offers nothing, an X display number that should have no server, or SDL's offscreen driver.
    // The sanitizer setting is added to the two that give SDL something to try, and keeps options
    // the caller has set.
    const std::string envs[] = {
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:977" + keep,
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen" + keep,
    };
    for (const auto& env : envs) {
        // Neither --headless nor a frame limit is given, because asking for a window is the point.
        auto run = RunProgram(DataDirFlag(), env);
        EXPECT_EQ(run.exitCode, 2) << env << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << env << "\n" << run.output;
        EXPECT_NE(run.output.find("no display"), std::string::npos) << env << "\n" << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << env << "\n" << run.output;
    }
}

TEST_F(CommandLineTest, ScreenshotFormatFollowsTheExtension) {
    struct Case {
        const char* name;
        std::string magic;
    };
    // The first bytes identify the format whatever the file is called: PNG files start with 0x89
    // and "PNG", JPEG files with FF D8 FF. The upper-case name checks that the case of the
    // extension does not matter.
    const Case cases[] = {{"shot.png", "\x89PNG"}, {"shot.JPG", "\xff\xd8\xff"}, {"shot.jpeg", "\xff\xd8\xff"}};
    for (const auto& c : cases) {
        const auto file = dir.Path() / c.name;
        auto run = RunProgram("--headless --frames 2 " + DataDirFlag() + " --screenshot " + Quote(file.string()));
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        std::ifstream in(file, std::ios::binary);
        // Filled with zero bytes up to the length of the expected start, so a file that is too
        // short compares unequal.
        std::string head(c.magic.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, c.magic) << c.name;
    }
}

TEST_F(CommandLineTest, ScreenshotIsAPortraitPng) {
    const auto png = dir.Path() / "shot.png";
    auto run = RunProgram("--headless --frames 30 " + DataDirFlag() + " --screenshot " + Quote(png.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(png, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at 16 and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // PNG numbers have their highest byte first. A width of 720 is stored as 00 00 02 D0, which is
    // 2 * 256 + 208.
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 720);
    EXPECT_EQ(be32(20), 1280);
}

// A second copy of the game on a folder in use is turned away before it
// touches anything, and so is the store tool; the first plays on and keeps
// its progress.
TEST_F(CommandLineTest, OneProgramAtATimeOnADataFolder) {
    const std::string dataDir = dir.Path().string();
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_TutorialDone bool true").exitCode, 0);
    // 30 days ahead, far beyond the 900 seconds the game is asked to run, so the stamp cannot pass
    // during the test.
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_AutoPlayTimeLeft string " + StampFromNow(30 * 86400)).exitCode, 0);

    // --verbose is needed for the next line: "loaded count" is an info line, which a quiet run
    // does not print.
    Background first = Start({"--headless", "--verbose", "--seconds", "900", "--seed", "4", "--data-dir", dataDir});
    ASSERT_TRUE(first.WaitFor("loaded count")) << first.seen;
    // Held still, so nothing it writes can be mistaken for what the others did.
    ASSERT_EQ(kill(first.pid, SIGSTOP), 0);
    // The journal is read along with the main file because SQLite in write-ahead mode puts new
    // writes there first; a change could be missed by looking at the main file alone.
    const std::string store = ReadAll(dir.Path() / "prefs.sqlite3") + ReadAll(dir.Path() / "prefs.sqlite3-wal");
    const std::string log = ReadAll(dir.Path() / "townguard.log");

    // Reading commands are turned away like writing ones. The import names a file that does not
    // exist, yet the answer must still be that the folder is in use, so that check comes before
    // the file is opened.
    const std::string attempts[] = {
        "--headless --frames 60 " + DataDirFlag(),
        DataDirFlag() + " prefs set Key_Gold int 123456789",
        DataDirFlag() + " prefs get Key_Gold",
        DataDirFlag() + " prefs list",
        DataDirFlag() + " prefs export " + Quote((dir.Path() / "export.txt").string()),
        DataDirFlag() + " prefs import " + Quote((dir.Path() / "export.txt").string()),
    };
    for (const auto& args : attempts) {
        auto run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << args << "\n" << run.output;
        EXPECT_NE(run.output.find(dataDir), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("in use"), std::string::npos) << run.output;
    }
    EXPECT_EQ(ReadAll(dir.Path() / "prefs.sqlite3") + ReadAll(dir.Path() / "prefs.sqlite3-wal"), store);
    EXPECT_EQ(ReadAll(dir.Path() / "townguard.log"), log);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "export.txt"));

    // The first game has to be woken before Finish: a stopped process keeps its end of the pipe
    // open, and the read would never end.
    ASSERT_EQ(kill(first.pid, SIGCONT), 0);
    EXPECT_EQ(first.Finish(), 0);
    auto gold = RunProgram(DataDirFlag() + " prefs get Key_Gold");
    EXPECT_EQ(gold.exitCode, 0);
    // The amount that the refused set tried to store must not be there, while the next line wants
    // the first game's own gain.
    EXPECT_NE(gold.output, "123456789\n");
    EXPECT_GT(std::stoi(gold.output), 0);
    auto stage = RunProgram(DataDirFlag() + " prefs get Key_MaxStage_Format_0");
    EXPECT_GT(std::stoi(stage.output), 0) << stage.output;
}

// A store file the system will not let us write would play a whole session
// and keep nothing: refused at start instead, leaving the file as it is.
TEST_F(CommandLineTest, AStoreFileWeCannotWriteIsRefusedAtStart) {
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_Gold int 77").exitCode, 0);
    const auto file = dir.Path() / "prefs.sqlite3";
    const std::string before = ReadAll(file);
    std::function<void()> asOtherUser;
    if (geteuid() == 0) {
        // Root writes anything, so the game runs as nobody on a folder it may
        // write, with the store file still root's own.
        namespace fs = std::filesystem;
        // The other user needs the folder itself writable, for the log and the files beside the
        // store. That leaves the store file as the only thing in the way.
        fs::permissions(dir.Path(), fs::perms::all);
        asOtherUser = [] {
            const gid_t group = 65534;
            // The order matters: the groups go first and the user last, because a process that has
            // given up root may no longer change its groups. 126 is kept for a failure here, so
            // the test can tell it from a refusal by the game.
            if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        };
    } else {
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        // Some users can write in spite of the permission bits. Asking the system prevents a false
        // failure where the read-only mode has no effect.
        if (access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write a file without write permission";
    }
    // For an ordinary user `asOtherUser` is still empty, and Start skips an empty function, so the
    // game runs as the tester.
    auto run = RunAs({"--headless", "--frames", "60", "--data-dir", dir.Path().string()}, asOtherUser);
    ASSERT_NE(run.exitCode, 126) << "cannot change to the nobody user";
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(LineCount(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find("read-only"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(file.string()), std::string::npos) << run.output;
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(CommandLineTest, AScriptIsABoundedRegularFile) {
    namespace fs = std::filesystem;
    const auto big = dir.Path() / "big.txt";
    {
        // The inner block closes the stream before the program reads the file. 200000 lines of 7
        // bytes make 1400000, above the limit of 1048576.
        std::ofstream out(big);
        for (int i = 0; i < 200000; ++i) out << "wait 1\n";
    }
    const auto fifo = dir.Path() / "fifo";
    // Opening a fifo for reading normally blocks until a writer comes, and none ever does here. A
    // program that opened the script without looking at its kind first would hang, just as it
    // would read /dev/zero without end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string script;
        std::string mentions;
    };
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {dir.Path().string(), "not a regular file"},
        {fifo.string(), "not a regular file"},
        {big.string(), "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        auto run = RunProgram("--headless " + DataDirFlag() + " --script " + Quote(c.script));
        EXPECT_EQ(run.exitCode, 2) << c.script << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << c.script << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.script << "\n" << run.output;
    }
}

// A font folder that cannot give the labels their fonts is refused before the
// game starts, rather than played without a word on screen.
TEST_F(CommandLineTest, AFontFolderWithoutTheFontsIsRefusedAtStart) {
    namespace fs = std::filesystem;
    const fs::path system = "/usr/share/fonts/truetype/nanum";
    const fs::path empty = dir.Path() / "empty";
    const fs::path half = dir.Path() / "half";
    const fs::path junk = dir.Path() / "junk";
    const fs::path good = dir.Path() / "good";
    for (const auto& folder : {empty, half, junk, good}) fs::create_directories(folder);
    // A TrueType file by its first bytes, which is all the check reads.
    std::ofstream(half / "NanumGothic.ttf", std::ios::binary) << std::string("\0\1\0\0", 4) << "tables";
    // Both names are present with the wrong content, so only a look inside the files can refuse
    // this folder; a check of names would let it through.
    std::ofstream(junk / "NanumGothic.ttf") << "<html>not found</html>";
    std::ofstream(junk / "NanumGothicBold.ttf") << "<html>not found</html>";
    struct Case {
        fs::path folder;
        std::string mentions;
    };
    const Case cases[] = {
        {dir.Path() / "missing", "no such folder"},
        {dir.Path() / "empty", "neither NanumGothic.ttf nor NanumGothicBold.ttf is in it"},
        {half, "NanumGothicBold.ttf is not in it"},
        {junk, "NanumGothic.ttf is not a font file"},
    };
    // Shared by all the runs and never created by the test, so finding it absent after the loop
    // proves that each refusal came before the store was opened.
    const fs::path data = dir.Path() / "data";
    for (const auto& c : cases) {
        auto run = RunProgram("--headless --frames 1 --data-dir " + Quote(data.string()) + " --font-dir " +
                              Quote(c.folder.string()));
        EXPECT_EQ(run.exitCode, 2) << c.folder << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << c.folder << "\n" << run.output;
        EXPECT_NE(run.output.find("--font-dir " + c.folder.string() + ": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(data)) << "refused before the data folder is touched";

    // The refusals above need no real fonts and have been checked by now. Only the last run does,
    // so it alone is skipped on a machine without them.
    if (!fs::exists(system / "NanumGothicBold.ttf")) GTEST_SKIP() << "no Nanum fonts in " << system;
    fs::create_symlink(system / "NanumGothic.ttf", good / "NanumGothic.ttf");
    fs::create_symlink(system / "NanumGothicBold.ttf", good / "NanumGothicBold.ttf");
    // The counterpart of the refusals: the same command with a complete folder succeeds, so it was
    // the fonts that stopped the others.
    auto run = RunProgram("--headless --frames 1 --data-dir " + Quote(data.string()) + " --font-dir " +
                          Quote(good.string()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(CommandLineTest, AnOutputFolderMustExist) {
    const auto missing = dir.Path() / "missing";
    // The same mistake is found at two times. The path of the flag is checked at the start and
    // ends in 2; the path in a script fails when its line is reached and ends in 3. Neither may
    // create the folder.
    auto flag = RunProgram("--headless --frames 5 " + DataDirFlag() + " --screenshot " + Quote((missing / "a.png").string()));
    EXPECT_EQ(flag.exitCode, 2) << flag.output;
    EXPECT_EQ(LineCount(flag.output), 1u) << flag.output;
    EXPECT_NE(flag.output.find(missing.string()), std::string::npos) << flag.output;

    auto action = RunProgram("--headless " + DataDirFlag() + " --script " +
                             WriteScript("wait 2\nscreenshot " + (missing / "b.png").string() + "\n"));
    EXPECT_EQ(action.exitCode, 3) << action.output;
    EXPECT_NE(action.output.find("does not exist"), std::string::npos) << action.output;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Script lines and stored text reach the terminal escaped: no colour, no
// title change, no line that the program did not print.
TEST_F(CommandLineTest, OutsideTextReachesTheTerminalEscaped) {
    // Three control sequences a terminal would obey: ESC ]0; up to the BEL sets the window title,
    // and ESC [2J clears the screen.
    const std::string escape = "\x1b]0;owned\x07\x1b[2J";
    const std::string runs[] = {
        "--headless " + DataDirFlag() + " --script " + WriteScript("click Nowhere/" + escape + "\n"),
        "--headless " + DataDirFlag() + " --script " + WriteScript("frobnicate" + escape + "\n"),
        DataDirFlag() + " prefs get " + Quote("absent" + escape),
    };
    // A plain file used as a parent folder, so the data path below it cannot be created and the
    // error has to name that path.
    std::ofstream(dir.Path() / "plain") << "a file";
    const std::string runs2[] = {
        "simulate --hours 1 " + Quote("--frobnicate" + escape),
        "simulate --data-dir " + Quote((dir.Path() / "plain").string() + "/" + escape) + " --hours 0.01",
    };
    for (const auto& args : {runs[0], runs[1], runs[2], runs2[0], runs2[1]}) {
        auto run = RunProgram(args);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\x07'), std::string::npos) << run.output;
        // The escape must appear as the four visible characters \x1b. This guards against passing
        // the other checks by dropping the text altogether.
        EXPECT_NE(run.output.find("\\x1b]0;owned"), std::string::npos) << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << run.output;
    }
}

TEST_F(CommandLineTest, TheStoreToolSaysWhenItSetsADamagedStoreAside) {
    // 8192 bytes without the header an SQLite file starts with, so the store cannot be opened as a
    // database.
    std::ofstream(dir.Path() / "prefs.sqlite3") << std::string(8192, 'j');
    auto get = RunProgram(DataDirFlag() + " prefs get Key_Gold");
    EXPECT_EQ(get.exitCode, 1) << get.output;
    EXPECT_EQ(get.output.find('\x1b'), std::string::npos) << get.output;
    EXPECT_NE(get.output.find("is damaged"), std::string::npos) << get.output;
    EXPECT_NE(get.output.find("moved it to"), std::string::npos) << get.output;
    // One line tells of the damaged store and one answers the question. The exit code 1 belongs to
    // the answer: the fresh store has no such key.
    EXPECT_EQ(LineCount(get.output), 2u) << get.output;
    // Said once: the fresh store has nothing more to tell.
    EXPECT_EQ(RunProgram(DataDirFlag() + " prefs get Key_Gold").output, "prefs: no value stored under \"Key_Gold\"\n");
}

// --lang shows a language for one run and leaves the player's stored choice
// alone; without it the stored choice is shown, and one that is no language
// is Korean. The English catalogue is found either way.
TEST_F(CommandLineTest, LangChoosesTheLanguageForOneRunOnly) {
    struct Case {
        std::string stored;  // empty: nothing stored
        std::string flag;
        std::string shown;
    };
    // The rows without a flag end in a newline right after the code, so they do not match a line
    // that goes on with "(for this run)".
    const Case cases[] = {
        {"", "", "language ko\n"},
        {"", "--lang en", "language en (for this run)"},
        {"en", "", "language en\n"},
        {"en", "--lang ko", "language ko (for this run)"},
        {"xx", "", "language ko\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " " + c.flag);
        testsupport::TempDir data;
        const std::string dirFlag = "--data-dir " + Quote(data.Path().string());
        if (!c.stored.empty()) {
            // Forced for the sake of "xx", which the tool refuses as a language. The other values
            // would pass without it.
            ASSERT_EQ(RunProgram(dirFlag + " prefs set --force Key_Language string " + c.stored).exitCode, 0);
        }
        auto run = RunProgram("--headless --frames 2 " + dirFlag + " " + c.flag);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("no English texts"), std::string::npos) << run.output;
        // The language line is looked for in the log, because a quiet run keeps info lines off the
        // terminal.
        const std::string log = ReadAll(data.Path() / "townguard.log");
        EXPECT_NE(log.find(c.shown), std::string::npos) << log;
        auto stored = RunProgram(dirFlag + " prefs get Key_Language");
        // The store must be as it was before the game: still without a value where none was set,
        // and still "xx" where the game fell back to Korean.
        EXPECT_EQ(stored.output, c.stored.empty() ? "prefs: no value stored under \"Key_Language\"\n" : c.stored + "\n");
    }
}

// The notice about a store set aside names its folder, which may hold
// anything: escaped like every other outside text.
TEST_F(CommandLineTest, TheStoreToolsNoticeNamesItsFolderEscaped) {
    // A file name on Linux may hold any byte except a slash and a zero, so a folder can carry a
    // control sequence in its name.
    const auto folder = dir.Path() / "\x1b]0;owned\x07";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "prefs.sqlite3") << std::string(8192, 'j');
    auto get = RunProgram("--data-dir " + Quote(folder.string()) + " prefs get Key_Gold");
    EXPECT_EQ(get.exitCode, 1) << get.output;
    EXPECT_NE(get.output.find("is damaged"), std::string::npos) << get.output;
    EXPECT_EQ(get.output.find('\x1b'), std::string::npos) << get.output;
    EXPECT_EQ(get.output.find('\x07'), std::string::npos) << get.output;
    EXPECT_EQ(LineCount(get.output), 2u) << get.output;
}

// The store tool refuses what the game would repair at its next start, by
// the same rules, in one line naming the range; --force stores it anyway.
TEST_F(CommandLineTest, PrefsSetRefusesWhatTheGameWouldRepair) {
    struct Case {
        std::string set;
        std::string range;
    };
    // Several values sit just past the end of their range, such as 15 where 14 is the last and 31
    // where 30 is, so a limit that is off by one is noticed. Each row has its own key, so a value
    // forced for one row cannot disturb another.
    const Case cases[] = {
        {"Key_CurrentStage int -3", "from 0 to 999999"},
        {"Key_Gold int -5", "from 0 to 2147483647"},
        {"Key_MergingBladesFormat0 int 15", "from -1 to 14"},
        {"Key_MergingBladesPosYFormat3 float 1300", "from 0 to 1280"},
        {"Key_InitialUnitLevel int 31", "from 0 to 30"},
        {"Key_AutoPlayTimeLeft string tomorrow", "time stamp"},
        {"Key_Language string EN", "ko or en"},
    };
    for (const auto& c : cases) {
        auto run = RunProgram(DataDirFlag() + " prefs set " + c.set);
        EXPECT_EQ(run.exitCode, 2) << c.set << "\n" << run.output;
        EXPECT_EQ(LineCount(run.output), 1u) << run.output;
        EXPECT_NE(run.output.find(c.range), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("--force"), std::string::npos) << run.output;
        // The key is the part before the first space: "Key_Gold int -5" gives "Key_Gold".
        const std::string key = c.set.substr(0, c.set.find(' '));
        // Has to come before the forced set: exit code 1 means that the refusal stored nothing.
        EXPECT_EQ(RunProgram(DataDirFlag() + " prefs get " + key).exitCode, 1) << "nothing stored for " << key;
        EXPECT_EQ(RunProgram(DataDirFlag() + " prefs set --force " + c.set).exitCode, 0) << c.set;
    }
    // The upper limit itself is allowed, and it replaces the -3 forced in by the loop.
    EXPECT_EQ(RunProgram(DataDirFlag() + " prefs set Key_CurrentStage int 999999").exitCode, 0);
    for (const char* code : {"en", "ko"}) {
        EXPECT_EQ(RunProgram(DataDirFlag() + " prefs set Key_Language string " + code).exitCode, 0) << code;
    }
    EXPECT_EQ(RunProgram(DataDirFlag() + " prefs set Key_Language int 1").exitCode, 2) << "a text, not a number";
}

// The supported backup: an export read into an empty folder gives the same
// store, and a game plays on from it.
TEST_F(CommandLineTest, ExportThenImportIntoAnEmptyFolderGivesTheSameList) {
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_TutorialDone bool true").exitCode, 0);
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_TutorialIndex int 7").exitCode, 0);
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_Gold int 48750").exitCode, 0);
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_AutoPlayTimeLeft string " + StampFromNow(3600)).exitCode, 0);
    // Two minutes of play let the game write values of its own, so the export covers more than the
    // four set by hand. The check for more than 10 lines further down keeps two nearly empty lists
    // from passing as equal.
    ASSERT_EQ(RunProgram("--headless --seconds 120 --seed 3 " + DataDirFlag()).exitCode, 0);
    // The export lies beside the data folder, under a name taken from it to avoid clashes. As it
    // is outside the temporary folder, the test removes it itself at the end.
    const auto file = dir.Path().parent_path() / (dir.Path().filename().string() + "-export.txt");
    auto exported = RunProgram(DataDirFlag() + " prefs export " + Quote(file.string()));
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_EQ(exported.output, "");

    const auto empty = dir.Path() / "restored";
    auto imported = RunProgram("--data-dir " + Quote(empty.string()) + " prefs import " + Quote(file.string()));
    EXPECT_EQ(imported.exitCode, 0) << imported.output;
    const auto list = RunProgram(DataDirFlag() + " prefs list");
    ASSERT_GT(LineCount(list.output), 10u) << list.output;
    EXPECT_EQ(RunProgram("--data-dir " + Quote(empty.string()) + " prefs list").output, list.output);
    std::filesystem::remove(file);
}

// A journal left by another user: the game would play a whole session and
// keep nothing, so it is refused at start as a read-only store is.
TEST_F(CommandLineTest, AJournalWeCannotWriteIsRefusedAtStart) {
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_Gold int 77").exitCode, 0);
    const auto journal = dir.Path() / "prefs.sqlite3-wal";
    // Leaves an empty journal under the name SQLite gives it, after the command that set the value
    // has ended and let go of the store.
    std::ofstream(journal) << "";
    std::function<void()> asOtherUser;
    bool immutable = false;
    if (geteuid() == 0) {
        // Root writes anything: the game runs as nobody, with the store file
        // its own and the journal root's (644).
        namespace fs = std::filesystem;
        fs::permissions(dir.Path(), fs::perms::all);
        // The store is opened to everyone so that the journal is the only file the other user
        // cannot write, and the message has to name that one.
        fs::permissions(dir.Path() / "prefs.sqlite3", fs::perms::all);
        asOtherUser = [] {
            const gid_t group = 65534;
            if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        };
    } else {
        // An immutable file can be neither written nor deleted, even by its owner, but setting the
        // flag takes a privilege. Where it is not granted, the permission bits have to do, and the
        // test is skipped if even they do not keep this user out.
        immutable = std::system(("chattr +i " + Quote(journal.string()) + " 2>/dev/null").c_str()) == 0;
        if (!immutable) std::filesystem::permissions(journal, std::filesystem::perms::owner_read);
        if (!immutable && access(journal.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write a 444 file";
    }
    auto run = RunAs({"--headless", "--frames", "60", "--data-dir", dir.Path().string()}, asOtherUser);
    // Undone before the first ASSERT that could leave the test; otherwise the temporary folder
    // could not be deleted.
    if (immutable) std::system(("chattr -i " + Quote(journal.string())).c_str());
    ASSERT_NE(run.exitCode, 126) << "cannot change to the nobody user";
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(LineCount(run.output), 1u) << run.output;
    EXPECT_NE(run.output.find("write-ahead log"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("read-only"), std::string::npos) << run.output;
}

// `townguard ... 2>&1 | head -c 10`: the reader is gone before the game
// writes its first line. The game plays on to its end and saves.
TEST_F(CommandLineTest, AClosedOutputDoesNotEndTheGame) {
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_TutorialDone bool true").exitCode, 0);
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_AutoPlayTimeLeft string " + StampFromNow(3600)).exitCode, 0);
    // Start is of no use here, as it keeps the reading end open. The child builds its own pipe and
    // puts itself on the writing end.
    const pid_t pid = fork();
    if (pid == 0) {
        int fds[2];
        if (pipe(fds) != 0) _exit(126);
        // The only reader goes away before the game starts, so each write to the pipe fails, and
        // with SIGPIPE at its default the first one would kill the process.
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        const std::string dataDir = dir.Path().string();
        // Verbose, so the game has lines to write from its first frame on.
        execl(TOWNGUARD_BINARY, TOWNGUARD_BINARY, "--headless", "--verbose", "--seconds", "300", "--seed", "5",
              "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells a normal end from death by a signal and names the signal, which would be SIGPIPE if
    // the game did not withstand the closed pipe.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto gold = RunProgram(DataDirFlag() + " prefs get Key_Gold");
    // atoi turns a message that is not a number into 0, so a missing value fails the check instead
    // of throwing.
    EXPECT_GT(std::atoi(gold.output.c_str()), 0) << gold.output;
}

// The last save failing at exit is an error line and a failed run, not a
// quiet exit 0 after "nothing was lost".
TEST_F(CommandLineTest, ALastSaveThatFailsIsAnErrorAndAFailedRun) {
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_TutorialDone bool true").exitCode, 0);
    ASSERT_EQ(RunProgram(DataDirFlag() + " prefs set Key_AutoPlayTimeLeft string " + StampFromNow(3600)).exitCode, 0);
    Background game =
        Start({"--headless", "--verbose", "--seconds", "600", "--seed", "4", "--data-dir", dir.Path().string()});
    ASSERT_TRUE(game.WaitFor("loaded count")) << game.seen;
    // Stopped after loading, so the files are frozen under a running game: it has passed the
    // checks made at start and can only fail when it saves.
    ASSERT_EQ(kill(game.pid, SIGSTOP), 0);
    // Immutable files: not even root writes them, and the folder can take no
    // new ones.
    std::vector<std::string> frozen;
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", ""}) {
        // The empty name stands for the folder itself, which comes last in the list.
        const auto path = name[0] ? dir.Path() / name : dir.Path();
        if (std::filesystem::exists(path) &&
            std::system(("chattr +i " + Quote(path.string()) + " 2>/dev/null").c_str()) == 0) {
            frozen.push_back(path.string());
        }
    }
    ASSERT_EQ(kill(game.pid, SIGCONT), 0);
    // Waiting for a text that never comes reads to the end of the output and keeps it in `seen`,
    // where the checks below look for it. Finish alone would throw it away.
    game.WaitFor("the end of the output, which is never printed");
    const int code = game.Finish();
    // Thawed before anything can end the test, because frozen files would stay behind when the
    // temporary folder is removed.
    for (const auto& path : frozen) std::system(("chattr -i " + Quote(path)).c_str());
    // All three have to be frozen. With fewer, the save might still succeed and the checks below
    // would mean nothing.
    if (frozen.size() < 3) GTEST_SKIP() << "chattr +i is not permitted here";
    EXPECT_EQ(code, 1) << game.seen;
    EXPECT_NE(game.seen.find("Cannot save preferences"), std::string::npos) << game.seen;
    EXPECT_NE(game.seen.find("are lost"), std::string::npos) << game.seen;
    EXPECT_EQ(game.seen.find("nothing was lost"), std::string::npos) << game.seen;
}

}  // namespace
