// What outside text becomes on its way to the log, the terminal and the tools.
#include "engine/core/Log.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"Key_Gold", "Key_Gold"},
        {"제 3막 (x)", "제 3막 (x)"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        // C1 controls (CSI as one character) and the Unicode line separator.
        {"\xc2\x9b" "2J \xc2\x85 \xe2\x80\xa8", "\\u009b2J \\u0085 \\u2028"},
        // Bytes that are not UTF-8: a lone continuation, a cut sequence, an
        // overlong slash, a surrogate.
        {"\x80 \xe3\x81 \xc0\xaf \xed\xa0\x80", "\\x80 \\xe3\\x81 \\xc0\\xaf \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Printable(c.text), c.printed) << c.printed;

    // Long text is cut, and says how long it was; a character is never split.
    EXPECT_EQ(Log::Printable(std::string(500, 'x'), 10), "xxxxxxxxxx... (500 bytes in all)");
    EXPECT_EQ(Log::Printable("가나다라", 4), "가나... (12 bytes in all)");
    EXPECT_EQ(Log::Printable(std::string(500, 'x'), std::string::npos), std::string(500, 'x'));
    // A whole message keeps its backslashes single: it may already hold excerpts.
    EXPECT_EQ(Log::OneLine("saved 'a\\nb'\nforged"), "saved 'a\\nb'\\nforged");
}

class LogFileTest : public ::testing::Test {
protected:
    void TearDown() override { Log::Init(false); }
    testsupport::TempDir dir;
};

TEST_F(LogFileTest, EveryLineInTheFileIsOneLineWhateverItCarries) {
    const fs::path file = dir.Path() / "townguard.log";
    Log::Init(false, file);
    Log::Warn("repaired saved {}: {} -> absent", "Key_AutoPlayTimeLeft", "123\n[2024-01-01 00:00:00.000] error forged");
    Log::Info("script line: {}", "\x1b]0;title\x07\x1b[2J");
    Log::Info("{}", std::string(20000, 'y'));
    Log::Init(false);

    const std::string text = ReadAll(file);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 3u) << text.substr(0, 500);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_NE(text.find("123\\n[2024-01-01 00:00:00.000] error forged"), std::string::npos);
    EXPECT_NE(text.find("(20000 bytes in all)"), std::string::npos);
    EXPECT_LT(text.size(), 2 * Log::LineBytes);
}

TEST_F(LogFileTest, TheFileIsRotatedSoWeeksOfPlayStayBounded) {
    const fs::path file = dir.Path() / "townguard.log";
    Log::Init(false, file);
    const std::string line(200, 'z');
    // Five times what one file holds.
    for (size_t written = 0; written < 5 * Log::FileBytes; written += line.size()) Log::Info("{}", line);
    Log::Init(false);

    size_t files = 0, total = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        ++files;
        total += static_cast<size_t>(entry.file_size());
        EXPECT_LE(entry.file_size(), Log::FileBytes) << entry.path();
    }
    EXPECT_EQ(files, 1 + Log::OldFiles);
    EXPECT_TRUE(fs::exists(dir.Path() / "townguard.1.log"));
    EXPECT_LE(total, (1 + Log::OldFiles) * Log::FileBytes);
}

}  // namespace
}  // namespace engine
