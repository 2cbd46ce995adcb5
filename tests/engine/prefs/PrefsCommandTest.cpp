/*
 * Drives the prefs command (set, get, list, delete, export, import) in-process against a PrefStore
 * opened in a temporary directory, and checks the exit code, both output streams and what the
 * store holds afterwards. The fixture commits four entries of different types before each test.
 * Its Run helper covers the plain calls, while tests that pass known keys, a range check or a
 * second store call PrefsCommand::Run themselves. To prove that a change reached the disk, a test
 * drops the store and opens it again before reading. Expected exit codes are 0 for done, 1 for an
 * absent key and 2 for a refused command, value or file.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/prefs/PrefStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {
namespace {

using Args = std::vector<std::string>;

// GoogleTest builds a new fixture object for each TEST_F, so a test may change or delete the
// seeded entries without affecting the next one.
class PrefsCommandTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so bodies can use store without a
    // null check. The setters leave their changes pending and the single Commit writes all four.
    // Tests rely on these exact values, and one relies on there being exactly one commit.
    void SetUp() override {
        store = Reopen();
        ASSERT_TRUE(store);
        store->SetInt("Key_Gold", 1500);
        store->SetFloat("Key_MergingBladesPosXFormat0", 0.1f);
        store->SetBool("Key_MusicOn", true);
        store->SetString("Key_AutoPlayTimeLeft", "2024-05-01 12:34:56");
        ASSERT_TRUE(store->Commit());
    }

    // Opens the same path on each call, so it sees whatever an earlier store committed there. A
    // failed open is recorded with its error text but still returns null, which is why callers
    // assert on the result before using it.
    std::unique_ptr<PrefStore> Reopen() {
        std::string error;
        auto opened = PrefStore::Open(temp.Path(), error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }

    struct Result {
        int exit;
        std::string out;
        std::string err;
    };
    // Passes neither known keys nor a range check, so through this helper set accepts key names
    // the program does not use, such as "Key_Value" or "copy". The streams are new on each call,
    // so a result holds the output of one command only.
    Result Run(const Args& args) {
        std::ostringstream out, err;
        int exit = PrefsCommand::Run(*store, args, out, err);
        return {exit, out.str(), err.str()};
    }

    // Declared before store, and members are destroyed in reverse order, so the store is gone
    // before the directory object it was opened in.
    testsupport::TempDir temp;
    std::unique_ptr<PrefStore> store;
};

// Brackets each argument so that empty ones and embedded spaces show in a failure message: {"get",
// ""} becomes "prefs [get] []".
std::string Describe(const Args& args) {
    std::string text = "prefs";
    for (const auto& a : args) text += " [" + a + "]";
    return text;
}

// Anything that fails prints exactly one line on err and nothing on out.
void ExpectOneLineError(const std::string& out, const std::string& err, const Args& args) {
    EXPECT_EQ(out, "") << Describe(args);
    // Must come before the newline check. With err empty, find gives npos and size() - 1 wraps to
    // the same value, so the comparison below would pass.
    ASSERT_FALSE(err.empty()) << Describe(args);
    // The first newline has to be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << Describe(args) << ": " << err;
}

// With the program's keys given, set takes only those, each as its own type;
// "{0}" is a number as the program writes it. --force lifts both checks.
TEST_F(PrefsCommandTest, KnownKeysGuardSetUnlessForced) {
    const PrefsCommand::KnownKey known[] = {{"Key_Gold", PrefType::Int},
                                            {"Key_UnitLevelFormat{0}", PrefType::Int},
                                            {"Key_MaxStage_Format_{0}", PrefType::Int},
                                            {"Key_SoundOn", PrefType::Bool}};
    struct Case {
        Args args;
        int exit;
    };
    // The rows run in order against one store, so later rows act on what earlier ones stored. For
    // "Key_UnitLevelFormat{0}", 0 and 14 fit the placeholder. Nothing at all, "01", "-1" and the
    // literal "{0}" do not, since the program would not write a number that way. The last two rows
    // show that --force still needs a complete command and a value of the named type.
    const Case cases[] = {
        {{"set", "Key_Gold", "int", "9"}, 0},
        {{"set", "Key_UnitLevelFormat0", "int", "2"}, 0},
        {{"set", "Key_UnitLevelFormat14", "int", "2"}, 0},
        {{"set", "Key_MaxStage_Format_3", "int", "2"}, 0},
        {{"set", "Key_SoundOn", "bool", "false"}, 0},
        {{"set", "Key_Glod", "int", "9"}, 2},
        {{"set", "key_gold", "int", "9"}, 2},
        {{"set", "Key_Gold", "string", "9"}, 2},
        {{"set", "Key_SoundOn", "int", "0"}, 2},
        {{"set", "Key_UnitLevelFormat", "int", "2"}, 2},
        {{"set", "Key_UnitLevelFormat01", "int", "2"}, 2},
        {{"set", "Key_UnitLevelFormat-1", "int", "2"}, 2},
        {{"set", "Key_UnitLevelFormat{0}", "int", "2"}, 2},
        {{"set", "Key_MaxStage_Format_", "int", "2"}, 2},
        {{"set", "--force", "Key_Glod", "int", "9"}, 0},
        {{"set", "--force", "Key_SoundOn", "int", "0"}, 0},
        {{"set", "--force", "Key_Gold", "int"}, 2},
        {{"set", "--force", "Key_Gold", "int", "lots"}, 2},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(PrefsCommand::Run(*store, c.args, out, err, known), c.exit) << Describe(c.args) << ": " << err.str();
        if (c.exit != 0) ExpectOneLineError(out.str(), err.str(), c.args);
    }
    // These check what the whole table leaves behind. Key_Gold is still 9 from the first row
    // because each later row for it was refused, and Key_SoundOn went from bool to int through the
    // forced row.
    EXPECT_FALSE(store->Find("key_gold"));
    EXPECT_EQ(store->Find("Key_Glod")->text, "9");
    EXPECT_EQ(store->Find("Key_SoundOn")->type, PrefType::Int);
    EXPECT_EQ(store->Find("Key_Gold")->text, "9");
}

TEST_F(PrefsCommandTest, ListPrintsEveryKeySortedWithItsType) {
    // These three are set without a Commit and out of key order, so the listing must include
    // pending values and do its own ordering. Negative zero must keep its sign and print as "-0".
    store->SetFloat("Key_MergingBladesPosYFormat0", -0.0f);
    store->SetBool("Key_SoundOn", false);
    store->SetInt("Key_CurrentStage", -3);
    auto [exit, out, err] = Run({"list"});
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out,
              "Key_AutoPlayTimeLeft\tstring\t2024-05-01 12:34:56\n"
              "Key_CurrentStage\tint\t-3\n"
              "Key_Gold\tint\t1500\n"
              "Key_MergingBladesPosXFormat0\tfloat\t0.1\n"
              "Key_MergingBladesPosYFormat0\tfloat\t-0\n"
              "Key_MusicOn\tbool\ttrue\n"
              "Key_SoundOn\tbool\tfalse\n");
}

TEST_F(PrefsCommandTest, RefusedCommandsExitWithTheirCodeAndChangeNothing) {
    struct Case {
        Args args;
        int exit;
    };
    // The two long int values are one past each end of the 32-bit range, and 1e39 is above the
    // largest float, about 3.4e38. The "line\nbreak" row checks that a refused value holding a
    // newline cannot split the error into two lines. "key_gold" counts as absent because keys are
    // case-sensitive.
    const Case cases[] = {
        // Usage errors.
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"LIST"}, 2},
        {{"list", "extra"}, 2},
        {{"get"}, 2},
        {{"get", "Key_Gold", "extra"}, 2},
        {{"get", ""}, 2},
        {{"delete"}, 2},
        {{"delete", "Key_Gold", "extra"}, 2},
        {{"delete", ""}, 2},
        {{"set"}, 2},
        {{"set", "Key_Gold"}, 2},
        {{"set", "Key_Gold", "int"}, 2},
        {{"set", "Key_Gold", "double", "1"}, 2},
        {{"set", "Key_Gold", "Int", "1"}, 2},
        {{"set", "", "int", "1"}, 2},
        // Values that are not of their type.
        {{"set", "Key_Gold", "int", "2147483648"}, 2},
        {{"set", "Key_Gold", "int", "-2147483649"}, 2},
        {{"set", "Key_Gold", "int", "12abc"}, 2},
        {{"set", "Key_Gold", "int", "1.5"}, 2},
        {{"set", "Key_Gold", "int", "0x10"}, 2},
        {{"set", "Key_Gold", "int", " 5"}, 2},
        {{"set", "Key_Gold", "int", "1", "2"}, 2},
        {{"set", "Key_Gold", "int", ""}, 2},
        {{"set", "Key_Gold", "int", "+"}, 2},
        {{"set", "Key_Gold", "int", "+-1"}, 2},
        {{"set", "Key_Gold", "float", "nan"}, 2},
        {{"set", "Key_Gold", "float", "inf"}, 2},
        {{"set", "Key_Gold", "float", "-infinity"}, 2},
        {{"set", "Key_Gold", "float", "1e39"}, 2},
        {{"set", "Key_Gold", "float", "1.5x"}, 2},
        {{"set", "Key_Gold", "float", "1,5"}, 2},
        {{"set", "Key_Gold", "float", ""}, 2},
        {{"set", "Key_Gold", "bool", "yes"}, 2},
        {{"set", "Key_Gold", "bool", "TRUE"}, 2},
        {{"set", "Key_Gold", "bool", "2"}, 2},
        {{"set", "Key_Gold", "bool", "true", "false"}, 2},
        {{"set", "Key_Gold", "bool", "line\nbreak"}, 2},
        // Absent keys.
        {{"get", "Key_Absent"}, 1},
        {{"get", "key_gold"}, 1},
        {{"delete", "Key_Absent"}, 1},
    };
    // Taken once, before the loop, so a change made by one row would also show up in the rows
    // after it.
    const auto before = store->List();
    for (const auto& c : cases) {
        auto [exit, out, err] = Run(c.args);
        EXPECT_EQ(exit, c.exit) << Describe(c.args);
        ExpectOneLineError(out, err, c.args);
        EXPECT_EQ(store->List(), before) << Describe(c.args);
        // An unchanged List alone would not notice a refused command that left a write waiting for
        // the next Commit.
        EXPECT_FALSE(store->HasPendingChanges()) << Describe(c.args);
    }
    // The one commit is the one in SetUp. This catches a refused command that commits even though
    // the contents stay the same.
    EXPECT_EQ(store->CommitCount(), 1u);
}

TEST_F(PrefsCommandTest, AcceptedValuesAreStoredAndReadBackAsPrinted) {
    struct Case {
        Args words;  // after "set KEY"
        const char* printed;
    };
    // The printed form is normalised, not an echo: "+7" gives 7 and "1" as bool gives true.
    // Negative zero becomes 0 as an int but stays -0 as a float. The words of a string are joined
    // with one space each, so "a", "", "b" gives "a  b" with two spaces.
    const Case cases[] = {
        {{"int", "2147483647"}, "2147483647"},
        {{"int", "-2147483648"}, "-2147483648"},
        {{"int", "+7"}, "7"},
        {{"int", "-0"}, "0"},
        {{"float", "0.1"}, "0.1"},
        {{"float", "100.5"}, "100.5"},
        {{"float", "+2.5"}, "2.5"},
        {{"float", "-0"}, "-0"},
        {{"float", "1e-45"}, "1e-45"},
        {{"float", "3.4028235e38"}, "3.4028235e+38"},
        {{"float", "7"}, "7"},
        {{"bool", "true"}, "true"},
        {{"bool", "1"}, "true"},
        {{"bool", "false"}, "false"},
        {{"bool", "0"}, "false"},
        {{"string", "제", "3막"}, "제 3막"},
        {{"string", ""}, ""},
        {{"string", "a", "", "b"}, "a  b"},
        {{"string", "12"}, "12"},
        {{"string", "it's'); DROP TABLE prefs; --"}, "it's'); DROP TABLE prefs; --"},
    };
    for (const auto& c : cases) {
        // Each row writes the same key, so the run also replaces an int with a float, a bool and
        // then a string.
        Args set = {"set", "Key_Value"};
        set.insert(set.end(), c.words.begin(), c.words.end());
        auto result = Run(set);
        EXPECT_EQ(result.exit, 0) << Describe(set) << ": " << result.err;
        EXPECT_EQ(result.out + result.err, "") << Describe(set);
        EXPECT_FALSE(store->HasPendingChanges()) << "set commits at once";

        // Reset first: in store = Reopen() alone, the second store would be opened while the first
        // was still alive. After this, get can only see what set committed.
        store.reset();
        store = Reopen();
        ASSERT_TRUE(store);
        auto got = Run({"get", "Key_Value"});
        EXPECT_EQ(got.exit, 0) << Describe(set);
        EXPECT_EQ(got.out, std::string(c.printed) + "\n") << Describe(set);
        // words[0] is the type name, so this checks that the type survives the reopening as well
        // as the value.
        EXPECT_NE(Run({"list"}).out.find("Key_Value\t" + c.words[0] + "\t" + c.printed + "\n"), std::string::npos)
            << Describe(set);
    }
}

TEST_F(PrefsCommandTest, SetReplacesTheTypeSoTypedReadsSeeTheNewValue) {
    EXPECT_EQ(Run({"set", "Key_Gold", "string", "lots"}).exit, 0);
    // A typed read of an entry of another type returns the fallback. -1 differs from both the old
    // 1500 and the new 12, so neither can be mistaken for it.
    EXPECT_EQ(store->GetInt("Key_Gold", -1), -1);
    EXPECT_EQ(store->GetString("Key_Gold", ""), "lots");
    EXPECT_EQ(Run({"set", "Key_Gold", "int", "12"}).exit, 0);
    EXPECT_EQ(store->GetInt("Key_Gold", -1), 12);
}

TEST_F(PrefsCommandTest, PrintedFloatsReadBackToTheSameBits) {
    // These are values where too few printed digits would lose bits: the smallest denormal, both
    // extremes, and the float just after 1. The literal 16777217 has no exact float and is rounded
    // to 16777216 before the test starts.
    const float values[] = {1.0f / 3.0f,
                            123.456f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::nextafter(1.0f, 2.0f),
                            16777217.0f,
                            1e-7f};
    for (float value : values) {
        store->SetFloat("source", value);
        auto printed = Run({"get", "source"});
        ASSERT_EQ(printed.exit, 0);
        // Drops the line end that get adds, as set would otherwise receive it as part of the
        // number.
        std::string text = printed.out.substr(0, printed.out.size() - 1);
        ASSERT_EQ(Run({"set", "copy", "float", text}).exit, 0) << text;
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign. The fallback 42
        // is not among the values, so a missing copy fails too.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("copy", 42.0f)), std::bit_cast<uint32_t>(value)) << text;
    }
}

TEST_F(PrefsCommandTest, DeleteRemovesTheKeyFromTheFile) {
    auto result = Run({"delete", "Key_Gold"});
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.out + result.err, "");
    // Reading through a new store shows that delete committed its change, and the Key_MusicOn
    // check shows that only the named key went.
    store.reset();
    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Key_Gold"));
    EXPECT_TRUE(store->HasKey("Key_MusicOn"));
    EXPECT_EQ(Run({"get", "Key_Gold"}).exit, 1);
}

TEST_F(PrefsCommandTest, KeysAreAnyNonEmptyText) {
    // The keys include SQL fragments, a parameter marker and a command name. Each must be taken as
    // plain text and not be interpreted.
    for (const std::string key : {"with space", "제 {0}막", "'; DROP TABLE prefs; --", "?1", "list"}) {
        EXPECT_EQ(Run({"set", key, "int", "5"}).exit, 0) << key;
        EXPECT_EQ(Run({"get", key}).out, "5\n") << key;
        EXPECT_EQ(Run({"delete", key}).exit, 0) << key;
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
}

TEST_F(PrefsCommandTest, OutsideTextIsPrintedEscapedOneEntryPerLine) {
    // Written by hand or by another program: nothing here may invent an
    // entry, end a line or reach the terminal as a command.
    store->SetString("Key_AutoPlayTimeLeft", "123\nKey_Gold\tint\t999999");
    store->SetInt("two\tfields", 1);
    store->SetInt("two\nlines", 2);
    // Holds terminal sequences that clear the screen and set the window title, then a real
    // backslash to show how that is told apart from an escape.
    store->SetString("ansi", "\x1b[2J\x1b]0;owned\x07 \\ done");
    store->SetString("long", std::string(5000, 'w'));
    store->SetString("korean", "제 3막");
    auto list = Run({"list"});
    EXPECT_EQ(list.exit, 0);
    size_t lines = 0;
    // Each pass leaves at on the newline it found, and the ++at steps past it so the same one is
    // not counted twice.
    for (size_t at = 0; (at = list.out.find('\n', at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, store->List().size()) << list.out;
    // The cast matters where char is signed: the bytes of the Korean text would be negative there
    // and fail the comparison with 0x20.
    for (char c : list.out) EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << list.out;
    // The two tabs that separate the fields are real, while those inside the value appear as a
    // backslash and a t. A reader can therefore split each line on tabs.
    EXPECT_NE(list.out.find("Key_AutoPlayTimeLeft\tstring\t123\\nKey_Gold\\tint\\t999999\n"), std::string::npos);
    EXPECT_NE(list.out.find("two\\tfields\tint\t1\n"), std::string::npos);
    EXPECT_NE(list.out.find("two\\nlines\tint\t2\n"), std::string::npos);
    EXPECT_NE(list.out.find("ansi\tstring\t\\x1b[2J\\x1b]0;owned\\x07 \\\\ done\n"), std::string::npos);
    EXPECT_NE(list.out.find("korean\tstring\t제 3막\n"), std::string::npos);
    // list gives only the total size for a value this long, while the get below must print all
    // 5000 characters.
    EXPECT_NE(list.out.find("(5000 bytes in all)"), std::string::npos);

    auto get = Run({"get", "ansi"});
    EXPECT_EQ(get.out, "\\x1b[2J\\x1b]0;owned\\x07 \\\\ done\n");
    EXPECT_EQ(Run({"get", "long"}).out, std::string(5000, 'w') + "\n");
    // The key that was not found is outside text too, so a message that quotes it must escape the
    // newline and the escape character.
    auto absent = Run({"get", "no\nsuch\x1b[31m"});
    ExpectOneLineError(absent.out, absent.err, {"get"});
    EXPECT_EQ(absent.err.find('\x1b'), std::string::npos);
}


// An export read back into an empty store gives the same store, whatever
// bytes its keys and values hold; and an import replaces the whole store.
TEST_F(PrefsCommandTest, ExportThenImportGivesTheSameStore) {
    // The key ends in a literal backslash, x, 4, 1, and the value in a backslash and an n. Both
    // already look like escapes and must come back as those characters, not as "A" or a newline.
    store->SetString("tab\tnewline\n cr\r backslash\\ x\\x41", "제 3막 \x1b[2J\x07 \\n");
    // The explicit length of 11 keeps the bytes after the NUL, where a plain C string would end at
    // "nul". The key and value also hold bytes that are not valid UTF-8, so export cannot assume
    // text.
    store->SetString("not utf-8 \xff\xc3(", std::string("nul\0 and \xe2\x82", 11));
    store->SetFloat("negZero", -0.0f);
    store->SetFloat("third", 1.0f / 3.0f);
    store->SetBool("Key_SoundOn", false);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetString("empty", "");
    ASSERT_TRUE(store->Commit());
    const auto file = temp.Path() / "backup.txt";
    EXPECT_EQ(Run({"export", file.string()}).exit, 0);

    // Binary mode keeps the bytes as written, and the lambda closes the file before import opens
    // it.
    const std::string text = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_TRUE(text.starts_with("townguard prefs 1\n")) << text;
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // One line per entry plus the header: 4 seeded and 7 added entries give 12 lines, so the
    // newline inside the first key must have been escaped.
    EXPECT_EQ(lines, store->List().size() + 1) << text;

    testsupport::TempDir other;
    std::string error;
    auto empty = PrefStore::Open(other.Path() / "fresh", error);
    ASSERT_TRUE(empty) << error;
    // Gives the target an entry the export lacks. The List comparison after the import fails if it
    // survives, which tells replacing from merging.
    empty->SetInt("left over", 1);
    ASSERT_TRUE(empty->Commit());
    std::ostringstream out, err;
    EXPECT_EQ(PrefsCommand::Run(*empty, {"import", "--force", file.string()}, out, err), 0) << err.str();
    EXPECT_EQ(empty->List(), store->List());
    EXPECT_EQ(std::bit_cast<uint32_t>(empty->GetFloat("negZero", 1.0f)), std::bit_cast<uint32_t>(-0.0f));
    // Closes the store before its path is opened again, so the comparison reads what import
    // committed and not what was in memory.
    empty.reset();
    EXPECT_EQ(PrefStore::Open(other.Path() / "fresh", error)->List(), store->List()) << "committed";
}

// Import checks every line as set checks it, and changes nothing unless all
// pass: a backup restored by halves would mix two saves.
TEST_F(PrefsCommandTest, ImportRefusesAFileWithAnyBadLineAndChangesNothing) {
    const PrefsCommand::KnownKey known[] = {{"Key_Gold", PrefType::Int}, {"Key_SoundOn", PrefType::Bool}};
    // The store keeps gold up to 1000 in this test.
    const PrefsCommand::RangeCheck range = [](const PrefEntry& e) -> std::optional<std::string> {
        // The key is tested first so that stoi never sees a bool's text. stoi throws on "five" and
        // on 99999999999, so import has to check the type before it calls this.
        if (e.key == "Key_Gold" && std::stoi(e.text) > 1000) return std::string("from 0 to 1000");
        return std::nullopt;
    };
    struct Case {
        std::string text;
        std::string says;
    };
    // Each row pairs a file with a fragment its error must contain, so a file refused for another
    // reason still fails. In the last row a good Key_SoundOn line comes before the bad gold value,
    // and that line must not be stored either.
    const Case cases[] = {
        {"", "empty"},
        {"Key_Gold\tint\t5\n", "not a preference export"},
        {"townguard prefs 2\nKey_Gold\tint\t5\n", "not a preference export"},
        {"townguard prefs 1\nKey_Gold\tint\n", "two tabs"},
        {"townguard prefs 1\nKey_Gold\tint\t5\textra\n", "two tabs"},
        {"townguard prefs 1\nKey_Gold\tint\t5\\q\n", "a backslash"},
        {"townguard prefs 1\nKey_Gold\tint\t5\\x4\n", "a backslash"},
        {"townguard prefs 1\n\tint\t5\n", "empty"},
        {"townguard prefs 1\nKey_Gold\tlong\t5\n", "unknown type"},
        {"townguard prefs 1\nKey_Gold\tint\t5\nKey_Gold\tint\t6\n", "twice"},
        {"townguard prefs 1\nKey_Gold\tint\tfive\n", "not a valid int"},
        {"townguard prefs 1\nKey_Gold\tint\t99999999999\n", "not a valid int"},
        {"townguard prefs 1\nKey_SoundOn\tbool\tyes\n", "not a valid bool"},
        {"townguard prefs 1\nKey_Glod\tint\t5\n", "does not use the key"},
        {"townguard prefs 1\nKey_SoundOn\tint\t1\n", "reads \"Key_SoundOn\" as bool"},
        {"townguard prefs 1\nKey_SoundOn\tbool\ttrue\nKey_Gold\tint\t5000\n", "from 0 to 1000"},
    };
    const auto before = store->List();
    const auto file = temp.Path() / "in.txt";
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before import reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::ostringstream out, err;
        EXPECT_EQ(PrefsCommand::Run(*store, {"import", file.string()}, out, err, known, range), 2) << c.text;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.text << "\n" << err.str();
        EXPECT_NE(err.str().find("nothing imported"), std::string::npos) << err.str();
        EXPECT_EQ(store->List(), before) << c.text;
        EXPECT_FALSE(store->HasPendingChanges());
    }
    // A path that does not exist, a device that never reaches its end, and a directory. Import
    // must give up on the second instead of reading on without limit.
    for (const char* missing : {"/nonexistent/file", "/dev/zero", "/"}) {
        std::ostringstream out, err;
        EXPECT_EQ(PrefsCommand::Run(*store, {"import", missing}, out, err, known, range), 2) << missing;
        ExpectOneLineError(out.str(), err.str(), {"import", missing});
    }

    // The same file, good: comments and blank lines are skipped.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "townguard prefs 1\n# a note\n\nKey_Gold\tint\t+900\r\nKey_SoundOn\tbool\t0\n";
    std::ostringstream out, err;
    EXPECT_EQ(PrefsCommand::Run(*store, {"import", file.string()}, out, err, known, range), 0) << err.str();
    // Values are stored in normal form: "+900" followed by a carriage return becomes 900, and "0"
    // becomes false. The other seeded entries are missing from the list because import replaces
    // the whole store.
    const std::vector<PrefEntry> imported = {{"Key_Gold", PrefType::Int, "900"},
                                             {"Key_SoundOn", PrefType::Bool, "false"}};
    EXPECT_EQ(store->List(), imported);
}

// set holds a value to the range the program keeps, saying which in one
// line; --force stores it anyway, but never a value that is not its type.
TEST_F(PrefsCommandTest, SetRefusesAValueOutsideTheKeptRangeUnlessForced) {
    const PrefsCommand::RangeCheck range = [](const PrefEntry& e) -> std::optional<std::string> {
        if (e.key == "Key_Gold" && e.text.starts_with("-")) return std::string("whole numbers from 0 to 2147483647");
        return std::nullopt;
    };
    std::ostringstream out, err;
    // The empty braces pass no known keys, so the refusal has to come from the range check.
    EXPECT_EQ(PrefsCommand::Run(*store, {"set", "Key_Gold", "int", "-5"}, out, err, {}, range), 2);
    ExpectOneLineError(out.str(), err.str(), {"set"});
    EXPECT_NE(err.str().find("from 0 to 2147483647"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("--force"), std::string::npos) << err.str();
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 1500);
    // New streams for each call, because the first err already contains "--force" and would spoil
    // the last check if it were reused.
    std::ostringstream out2, err2;
    EXPECT_EQ(PrefsCommand::Run(*store, {"set", "--force", "Key_Gold", "int", "-5"}, out2, err2, {}, range), 0);
    EXPECT_EQ(store->GetInt("Key_Gold", 0), -5);
    std::ostringstream out3, err3;
    EXPECT_EQ(PrefsCommand::Run(*store, {"set", "--force", "Key_Gold", "int", "x"}, out3, err3, {}, range), 2);
    // With --force already given, a value of the wrong type is still refused, so the message must
    // not suggest a flag that would not help.
    EXPECT_EQ(err3.str().find("--force"), std::string::npos) << err3.str();
}

}  // namespace
}  // namespace engine
