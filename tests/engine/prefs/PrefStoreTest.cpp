/*
 * Exercises the preference store against real files in a temporary folder: values, commits,
 * crashes, damage, removal, locking and refusal to open. The fixture names a data folder and
 * captures the log; tests open a store there, change values, disturb the files from outside, then
 * compare what a reopened store or a plain SQLite connection reads with what memory held. An open
 * store holds its file exclusively, so a test closes it before opening the folder again or reading
 * the file with SQLite directly. Logged lines are counted as strictly as values, since one outage
 * or repair must not flood the log.
 */
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataDirLock.h"
#include "support/StoreOnDisk.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::StoreOnDisk;

// Sizes the buffer from the file's length and reads in binary, so two results can be compared byte
// for byte. The file must exist: fs::file_size throws otherwise.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(fs::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Creates the file or empties it in place, so an existing file keeps its inode. The parent folder
// must already be there; it is not made here.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Finds the stores that were set aside. A set-aside store may have its -wal or -shm beside it
// under the same prefix; these are skipped so that one store counts once. The order is that of the
// directory, which is unspecified, so a caller with two results cannot tell the older by its
// index.
std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// Shared by the plain and the parameterized tests. Stores are locals of the test bodies, so they
// close, and write what is pending, before the members here are destroyed.
class PrefStoreTest : public ::testing::Test {
protected:
    // Chooses the path but does not create the folder: opening a store does that. Tests that need
    // the folder earlier, such as those that fork or lock it, create it themselves.
    void SetUp() override {
        _root = _temp.Path();
        dataDir = _root / "townguard";
    }

    // The store logs exactly `count` lines so far, each a single line.
    void ExpectLogLines(size_t count) const {
        // Counts from the start of the test or from the last log.Clear(). On a mismatch the whole
        // log is printed, so the unexpected line can be seen.
        auto lines = log.Lines();
        EXPECT_EQ(lines.size(), count) << fmt::format("{}", fmt::join(lines, "\n"));
        for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    // Opens the store on the current dataDir and hands it to the caller. ASSERT macros need a void
    // function, so a failed open is recorded here and null is returned; callers check the pointer
    // before using it. A successful open must also leave the error text empty.
    std::unique_ptr<PrefStore> OpenStore() {
        std::string error;
        auto store = PrefStore::Open(dataDir, error);
        EXPECT_NE(store, nullptr) << error;
        EXPECT_EQ(error, "");
        return store;
    }

    // Built from dataDir at each call, so it follows a test that points dataDir elsewhere.
    fs::path StorePath() const { return dataDir / "prefs.sqlite3"; }

    testsupport::TempDir _temp;
    fs::path _root;
    fs::path dataDir;
    // Captures the log for the whole test, across several stores; a test clears it when it wants
    // to count one phase alone.
    LogCapture log;
};

// Lets floats be compared by pattern instead of value. -0.0f == 0.0f is true though the sign bit
// differs, and a NaN is unequal even to itself, so == would miss the first change and reject a NaN
// that was kept exactly.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The two ways changes reach the disk: Commit on the calling thread (the
// store tool), and the game's hand-over at the end of a frame to the writer
// thread, which must recover from the same faults from its own copy of the
// values and report them back as Commit does.
enum class Saving { Commit, Writer };

// Used both in failure traces and as a suffix of generated test names, so the text must stay
// within letters, digits and underscores.
const char* SavingName(Saving how) { return how == Saving::Commit ? "Commit" : "Writer"; }

// Makes both ways look alike to a test: after a hand-over it waits for the writer, so the result
// is known and the disk can be inspected as soon as this returns.
bool Save(PrefStore& store, Saving how) {
    if (how == Saving::Commit) return store.Commit();
    store.HandOver();
    return store.WaitForWriter();
}

// Values are written by one store and read by a second, so they must come from the file and not
// from the first store's memory.
TEST_F(PrefStoreTest, ValuesRoundTripExactlyAcrossReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"Key_Gold", 1234567}, {"zero", 0}, {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()}, {"Key_UnlockedIndex", -1}};
    // Picked to break a store that goes through text or compares by value: a fraction that is not
    // exact in binary, a negative zero, the smallest denormal, an infinity, and a NaN whose
    // payload bits must survive.
    const std::vector<std::pair<std::string, float>> floats = {
        {"Key_MergingBladesPosXFormat0", 123.456f},
        {"third", 1.0f / 3.0f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"big", std::numeric_limits<float>::max()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nanPayload", std::bit_cast<float>(0x7fc12345u)}};
    const std::vector<std::pair<std::string, bool>> bools = {{"Key_MusicOn", true}, {"Key_TutorialDone", false}};
    // Text with quotes and SQL in it, as value and as key, must be stored as plain data. The
    // string with an embedded NUL is given its length, 3, because a construction from the literal
    // alone would stop after the first character.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Key_AutoPlayTimeLeft", "2024-05-01 12:34:56"},
        {"empty", ""},
        {"korean", "제 3막"},
        {"quotes", "it's \"quoted\"'); DROP TABLE prefs; --"},
        {"nul", std::string("a\0b", 3)},
        {"key with 'quote' and ?1", "value"}};

    std::vector<PrefEntry> listed;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        for (const auto& [k, v] : floats) store->SetFloat(k, v);
        for (const auto& [k, v] : bools) store->SetBool(k, v);
        for (const auto& [k, v] : strings) store->SetString(k, v);
        ASSERT_TRUE(store->Commit());
        // Taken before the store closes, to be held against the list a new store builds from disk.
        listed = store->List();
    }

    auto store = OpenStore();
    ASSERT_TRUE(store);
    // The defaults differ from the stored values (42 is not among the numbers, and a bool gets its
    // opposite), so a key that was lost cannot pass by returning its default.
    for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 42), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Bits(store->GetFloat(k, 42.0f)), Bits(v)) << k;
    for (const auto& [k, v] : bools) EXPECT_EQ(store->GetBool(k, !v), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(store->GetString(k, "default"), v) << k;
    // An empty string is a stored value, distinct from an absent key.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->List(), listed);
    // 5 ints, 7 floats, 2 bools and 6 strings make 20 entries; a smaller count would mean two keys
    // had been merged.
    EXPECT_EQ(store->List().size(), ints.size() + floats.size() + bools.size() + strings.size());
}

// Keys are set in the order d, a, c, b, e, so a list in insertion order would fail.
TEST_F(PrefStoreTest, ListIsSortedAndFormattedAsTheCommandLinePrintsIt) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // The braces would be replaced, or rejected, if a stored value were ever used as a format
    // string.
    store->SetString("d", "제 {0}막");
    store->SetInt("a", -17);
    store->SetBool("c", true);
    // Must list as "0.1", the short form that reads back as the same float, and not with the
    // digits of its nearest double.
    store->SetFloat("b", 0.1f);
    store->SetBool("e", false);
    const std::vector<PrefEntry> expected = {{"a", PrefType::Int, "-17"},
                                             {"b", PrefType::Float, "0.1"},
                                             {"c", PrefType::Bool, "true"},
                                             {"d", PrefType::String, "제 {0}막"},
                                             {"e", PrefType::Bool, "false"}};
    EXPECT_EQ(store->List(), expected);
}

// Reads of absent keys return the caller's default unchanged and leave no trace: afterwards the
// list is still empty and nothing waits to be saved.
TEST_F(PrefStoreTest, AbsentKeysReadAsTheirDefaults) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 0);
    EXPECT_EQ(store->GetInt("Key_MergingBladesFormat0", -1), -1);
    EXPECT_EQ(Bits(store->GetFloat("Key_MergingBladesPosXFormat0", -1.0f)), Bits(-1.0f));
    EXPECT_TRUE(store->GetBool("Key_MusicOn", true));
    EXPECT_FALSE(store->GetBool("Key_TutorialDone", false));
    EXPECT_EQ(store->GetString("Key_FastPlayTimeLeft", ""), "");
    EXPECT_EQ(store->GetString("Key_FastPlayTimeLeft", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("Key_Gold"));
    EXPECT_TRUE(store->List().empty());
    EXPECT_FALSE(store->HasPendingChanges());
}

// Keys asked for again and again are answered from memory of where their
// text lies; a key's text that changes in place, a key deleted and set
// again, or one missing and then set must still read what the store holds.
TEST_F(PrefStoreTest, RepeatedReadsFollowEveryChange) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetBool("Key_SoundOn", true);
    store->SetBool("Key_MusicOn", false);
    // A writable array, so that its text can be changed at the same address. Both names have 11
    // characters, and the copy of sizeof key, 12 bytes, brings the terminator along.
    char key[] = "Key_SoundOn";
    EXPECT_TRUE(store->GetBool(key, false));
    // The same place now spells another key of the same length.
    std::memcpy(key, "Key_MusicOn", sizeof key);
    // Key_SoundOn holds true and Key_MusicOn false. An answer remembered by address and length
    // alone would still be true here, and so would the default, so false proves the text was
    // compared.
    EXPECT_FALSE(store->GetBool(key, true));
    EXPECT_TRUE(store->GetBool("Key_SoundOn", false));

    // The first read misses on purpose: a remembered miss must give way once the key is set, and a
    // remembered hit must give way once it is deleted.
    EXPECT_EQ(store->GetInt("Key_Gold", -1), -1);
    store->SetInt("Key_Gold", 5);
    EXPECT_EQ(store->GetInt("Key_Gold", -1), 5);
    store->DeleteKey("Key_Gold");
    EXPECT_EQ(store->GetInt("Key_Gold", -1), -1);
    store->SetInt("Key_Gold", 7);
    EXPECT_EQ(store->GetInt("Key_Gold", -1), 7);
    // A default-constructed view has a null data pointer and length 0; it must read as an absent
    // key.
    EXPECT_EQ(store->GetString(std::string_view{}, "none"), "none");
}

// The values go through the disk first, so the type tags that are checked are those read from the
// file.
TEST_F(PrefStoreTest, ReadingAnotherTypeThanStoredGivesTheDefault) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("int", 1);
        store->SetFloat("float", 1.0f);
        store->SetBool("bool", true);
        store->SetString("string", "1");
        ASSERT_TRUE(store->Commit());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // Every read below names a key that holds the same "1" under another type.
    for (const char* key : {"float", "bool", "string"}) EXPECT_EQ(store->GetInt(key, -5), -5) << key;
    for (const char* key : {"int", "bool", "string"}) EXPECT_EQ(store->GetFloat(key, -5.0f), -5.0f) << key;
    // The default is false while each of these keys holds a one, so a silent conversion would show
    // up as true.
    for (const char* key : {"int", "float", "string"}) EXPECT_FALSE(store->GetBool(key, false)) << key;
    for (const char* key : {"int", "float", "bool"}) EXPECT_EQ(store->GetString(key, "def"), "def") << key;

    // A write of another type replaces the type as well.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -5), -5);
    EXPECT_EQ(store->GetString("int", "def"), "now text");
}

// Setting values touches memory; the disk sees them together at Commit. The counter shows how many
// transactions were really made.
TEST_F(PrefStoreTest, ManyWritesInAFrameCostOneTransaction) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // Looks at the folder while the store is still open. An ordinary PrefStore::Open would be
    // refused then, so the helper StoreOnDisk is used for this.
    auto onDisk = [&](std::string_view key) {
        StoreOnDisk other(dataDir);
        return other && other->HasKey(key);
    };

    // A board of sixty cards as the battle controller saves it.
    const int cards = 60;
    store->SetInt("Key_HeroCount", cards);
    for (int i = 0; i < cards; ++i) {
        store->SetInt(fmt::format("Key_MergingBladesFormat{}", i), i % 12);
        store->SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), 100.5f + static_cast<float>(i));
        store->SetFloat(fmt::format("Key_MergingBladesPosYFormat{}", i), 200.25f - static_cast<float>(i));
    }
    EXPECT_TRUE(store->HasPendingChanges());
    // Opening the store, which sets up its file, does not count as a commit.
    EXPECT_EQ(store->CommitCount(), 0u);
    EXPECT_FALSE(onDisk("Key_HeroCount")) << "writes must wait for the commit";

    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(store->CommitCount(), 1u);
    EXPECT_FALSE(store->HasPendingChanges());
    StoreOnDisk other(dataDir);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->List(), store->List());
    // One hero count plus three keys for each of 60 cards: 1 + 60 * 3 = 181.
    EXPECT_EQ(other->List().size(), 181u);

    // Nothing pending, or only values already held: no transaction at all.
    EXPECT_TRUE(store->Commit());
    // Both values equal what is held already, so they must not mark the store as changed. The
    // counter staying at 1 shows that the Commit after them succeeded without a transaction.
    store->SetInt("Key_HeroCount", cards);
    store->SetFloat("Key_MergingBladesPosXFormat0", 100.5f);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(store->CommitCount(), 1u);

    // A float change that compares equal is still a change of bits.
    store->SetFloat("zero", 0.0f);
    ASSERT_TRUE(store->Commit());
    // The pattern goes from 0x00000000 to 0x80000000 though 0.0f == -0.0f, so a comparison by
    // value would drop this change.
    store->SetFloat("zero", -0.0f);
    EXPECT_TRUE(store->HasPendingChanges());
}

// Covers a deletion both in memory, before the commit, and on disk, after a reopen.
TEST_F(PrefStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("keep", 1);
        store->SetInt("drop", 2);
        store->SetInt("never", 3);
        ASSERT_TRUE(store->Commit());
        store->DeleteKey("drop");
        // Mixed with a real deletion here, then repeated alone after the commit, where deleting an
        // absent key must leave nothing pending.
        store->DeleteKey("absent");
        EXPECT_FALSE(store->HasKey("drop"));
        EXPECT_EQ(store->GetInt("drop", -1), -1);
        ASSERT_TRUE(store->Commit());
        // One commit for the three sets, one for the deletion.
        EXPECT_EQ(store->CommitCount(), 2u);
        store->DeleteKey("absent");
        EXPECT_FALSE(store->HasPendingChanges());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    const std::vector<PrefEntry> expected = {{"keep", PrefType::Int, "1"}, {"never", PrefType::Int, "3"}};
    EXPECT_EQ(store->List(), expected);
}

TEST_F(PrefStoreTest, ClosingTheStoreWritesWhatIsPending) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // No Commit follows: the store going out of scope has to write this.
        store->SetInt("Key_Gold", 77);
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 77);
}

// WAL mode is recorded in the database file, so a separate connection can ask for it after the
// store has closed.
TEST_F(PrefStoreTest, FileUsesWriteAheadLogging) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("k", 1);
        ASSERT_TRUE(store->Commit());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before the statement is finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// A child process plays and is killed in the middle of a frame; the parent then opens what it
// left. Memory is lost, so the last commit is what must be found.
TEST_F(PrefStoreTest, KilledProcessKeepsTheLastCommittedFrame) {
    ASSERT_TRUE(fs::create_directories(dataDir));
    // Output still buffered would be copied into the child by fork and could be printed twice.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No test assertions in here: the child only plays frames and dies.
        std::string error;
        auto store = PrefStore::Open(dataDir, error);
        // The exit codes 3, 4 and 5 tell a failed open, a failed commit and a kill that did not
        // work apart; the parent prints the code if the child was not killed by a signal. _exit
        // runs no destructors, so a child that stops early does not save on the way out.
        if (!store) _exit(3);
        for (int frame = 1; frame <= 3; ++frame) {
            store->SetInt("Key_Gold", frame * 100);
            for (int i = 0; i < 60; ++i) store->SetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), frame + i * 0.5f);
            if (!store->Commit()) _exit(4);
        }
        // The frame in progress when the process is killed.
        store->SetInt("Key_Gold", 999);
        store->SetInt("Key_HeroCount", 60);
        store->SetFloat("Key_MergingBladesPosXFormat0", -1.0f);
        // SIGKILL cannot be caught, so the store's destructor gets no chance to write the
        // unfinished frame.
        kill(getpid(), SIGKILL);
        _exit(5);
    }

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = OpenStore();
    ASSERT_TRUE(store);
    // Frame 3 committed 3 * 100; the 999 set afterwards must be gone.
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 300);
    EXPECT_FALSE(store->HasKey("Key_HeroCount"));
    for (int i = 0; i < 60; ++i) {
        // The third frame wrote 3 + i * 0.5, so key 0 reads 3.0 and key 59 reads 32.5. The default
        // of -1.0 equals the uncommitted value of key 0, so either a lost key or a leaked write
        // fails.
        EXPECT_EQ(Bits(store->GetFloat(fmt::format("Key_MergingBladesPosXFormat{}", i), -1.0f)), Bits(3 + i * 0.5f))
            << i;
    }
    // A log left behind by a killed process is ordinary recovery, not damage: nothing may be set
    // aside.
    EXPECT_TRUE(BrokenFiles(dataDir).empty());
}

// One way to spoil a closed store file. The function pointer takes lambdas without captures, so a
// case has just the path to work with.
struct Damage {
    const char* name;
    // Turns a file holding a valid store into a damaged one.
    void (*apply)(const fs::path& file);
};

// A failure names the case, not the bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The names become parts of test names, so they must be unique and without spaces. The cases fail
// at different depths: no SQLite header, a good header over a bad table, a good database with the
// wrong schema, and a file of 50 bytes where SQLite's header alone takes 100.
const Damage Damages[] = {
    {"NotADatabase",
     [](const fs::path& file) {
         // 200 lines of 23 bytes give 4600 bytes, so the file is rejected for its content and not
         // for being too short.
         std::string text;
         for (int i = 0; i < 200; ++i) text += "this is not a database\n";
         WriteFile(file, text);
     }},
    {"CorruptTablePage",
     [](const fs::path& file) {
         // The store's table is the second page; its header becomes nonsense.
         std::string bytes = ReadFile(file);
         // The file needs at least two pages of 4096 bytes. The first is left as it is, so the
         // header and schema still read well and the trouble appears when the table itself is
         // read.
         ASSERT_GE(bytes.size(), 8192u);
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xA5');
         WriteFile(file, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& file) {
         // A sound database, but its prefs table is not ours; left in the
         // rollback journal mode it was made with.
         fs::remove(file);
         // With the old file removed, SQLite creates a new one here, which does not inherit the
         // store's WAL setting.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         // The table has the store's name but not its columns, so its rows cannot be taken over. A
         // table with the right columns and no primary key is a different case: that one is
         // rebuilt in place.
         EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     }},
    {"TruncatedToHalfAHeader",
     [](const fs::path& file) { WriteFile(file, ReadFile(file).substr(0, 50)); }},
};

// Joins the fixture to the damage list: each test below runs once for each entry.
class DamagedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {};

// Opens three times: to make a sound store, to meet the damage, and to see that the replacement is
// sound and nothing is set aside a second time.
TEST_P(DamagedFileTest, IsKeptAsideAndPlayStartsOnAFreshStore) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (int i = 0; i < 20; ++i) store->SetString(fmt::format("key{}", i), std::string(100, 'x'));
        ASSERT_TRUE(store->Commit());
    }
    // Damage is done to the main file alone, so it must hold the whole store at this point; pages
    // waiting in a log could hide the damage.
    ASSERT_FALSE(fs::exists(StorePath().string() + "-wal")) << "a clean close leaves everything in the file";
    GetParam().apply(StorePath());
    // Read after the damage and before the store sees the file, as the reference for the copy kept
    // aside.
    const std::string damaged = ReadFile(StorePath());

    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->List().empty());
        // The whole recovery, including the commit that follows, is told in one line.
        ExpectLogLines(1);
        EXPECT_EQ(log.Count("is damaged"), 1u);
        store->SetInt("Key_Gold", 5);
        ASSERT_TRUE(store->Commit());
    }

    auto broken = BrokenFiles(dataDir);
    ASSERT_EQ(broken.size(), 1u);
    // Identical bytes also show that the open changed nothing in the file, such as its journal
    // mode, before moving it away.
    EXPECT_EQ(ReadFile(broken[0]), damaged);

    // The fresh store is sound, and the damaged copy is left alone from then on.
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 5);
    EXPECT_EQ(BrokenFiles(dataDir).size(), 1u);
    EXPECT_EQ(ReadFile(broken[0]), damaged);
}

// Two rounds of damage follow each other at once, so a name built from the time alone could
// repeat. Both copies must be there at the end.
TEST_P(DamagedFileTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirst) {
    std::string first;
    for (int round = 0; round < 2; ++round) {
        {
            auto store = OpenStore();
            ASSERT_TRUE(store);
            store->SetInt("round", round);
            ASSERT_TRUE(store->Commit());
        }
        GetParam().apply(StorePath());
        if (round == 0) first = ReadFile(StorePath());
        // The returned store is a temporary and closes within this statement, after the damaged
        // file has been moved, so the next round can open the folder.
        ASSERT_TRUE(OpenStore());
    }
    auto broken = BrokenFiles(dataDir);
    ASSERT_EQ(broken.size(), 2u);
    // Directory order is unspecified, so the first copy may be at either index.
    EXPECT_TRUE(ReadFile(broken[0]) == first || ReadFile(broken[1]) == first);
}

// Names each run after its damage, as in IsKeptAsideAndPlayStartsOnAFreshStore/NotADatabase,
// instead of after its index.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(Damages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A folder that cannot be used must give a null store and a reason on one line, without throwing.
TEST_F(PrefStoreTest, UnusableDataFolderGivesOneLineError) {
    WriteFile(_root / "plainfile", "x");
    fs::path readOnly = _root / "readonly";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anywhere; only check the read-only case where it means something.
    bool readOnlyHolds = access(readOnly.c_str(), W_OK) != 0;

    // A regular file where the folder should be, a folder beneath a regular file, and an empty
    // path. These fail whatever the user's rights, unlike the read-only folder added below.
    std::vector<fs::path> unusable = {_root / "plainfile", _root / "plainfile" / "townguard", ""};
    if (readOnlyHolds) unusable.push_back(readOnly);
    for (const auto& dir : unusable) {
        std::string error;
        auto store = PrefStore::Open(dir, error);
        EXPECT_EQ(store, nullptr) << dir;
        EXPECT_FALSE(error.empty()) << dir;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    // Placed last, so the other cases have been checked before the test is reported as skipped.
    if (!readOnlyHolds) GTEST_SKIP() << "running with permission to write a read-only folder";
}

TEST_F(PrefStoreTest, DataFolderIsCreatedWhenMissing) {
    // Three levels are missing, so the open has to create the whole path and not just the last
    // folder.
    dataDir = _root / "a" / "b" / "townguard";
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->FilePath(), dataDir / "prefs.sqlite3");
    // The file exists as soon as the store is open, before anything is set or committed.
    EXPECT_TRUE(fs::exists(store->FilePath()));
}

// Like Damage, but applied while the store is open, and given the folder instead of the file
// because some cases act on the whole folder.
struct Removal {
    const char* name;
    void (*apply)(const fs::path& dataDir);
};

void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }

// On POSIX a removed or replaced file lives on, without its name, for whoever has it open. Writes
// to it would still succeed and be lost at close, so the store must notice that the path no longer
// leads to its file.
const Removal Removals[] = {
    {"StoreFile", [](const fs::path& dir) { fs::remove(dir / "prefs.sqlite3"); }},
    {"StoreFileAndJournals",
     [](const fs::path& dir) {
         // fs::remove returns false for a name that is not there, so a missing side file does not
         // matter.
         for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"}) fs::remove(dir / name);
     }},
    {"WholeFolder", [](const fs::path& dir) { fs::remove_all(dir); }},
    {"ReplacedByAnotherStore",
     [](const fs::path& dir) {
         // Built in a sibling folder by a store of its own. That store closes at the end of the
         // inner block, so its file is complete when it is moved.
         fs::path other = dir.parent_path() / "other";
         {
             std::string error;
             auto store = PrefStore::Open(other, error);
             ASSERT_TRUE(store) << error;
             store->SetInt("stranger", 1);
             // Conflicts with the 500 the test saves, while "stranger" is a key the test does not
             // have; neither may appear in the result.
             store->SetInt("Key_Gold", -1);
         }
         // The rename replaces the name in one step: the path leads to a sound store, but to a
         // different file from the one that is open.
         fs::rename(other / "prefs.sqlite3", dir / "prefs.sqlite3");
     }},
};

// Takes a removal together with a way of saving: 4 removals by 2 ways give 8 runs.
class RemovedFileTest : public PrefStoreTest, public ::testing::WithParamInterface<std::tuple<Removal, Saving>> {};

TEST_P(RemovedFileTest, IsRecreatedWithEverythingInMemory) {
    const auto& [removal, how] = GetParam();
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("Key_Gold", 500);
    store->SetBool("Key_MusicOn", false);
    ASSERT_TRUE(Save(*store, how));

    removal.apply(dataDir);
    // Gives the next save something to write, and that save must bring back the older values as
    // well as this one.
    store->SetInt("Key_CurrentStage", 4);
    EXPECT_TRUE(Save(*store, how));
    EXPECT_FALSE(store->HasPendingChanges());
    ExpectLogLines(1);

    {
        StoreOnDisk reopened(dataDir);
        ASSERT_TRUE(reopened);
        // Equal lists mean nothing was lost and, for the replaced file, nothing of the stranger
        // was taken in.
        EXPECT_EQ(reopened->List(), store->List());
        EXPECT_EQ(reopened->GetInt("Key_Gold", 0), 500);
        EXPECT_FALSE(reopened->GetBool("Key_MusicOn", true));
        EXPECT_EQ(reopened->GetInt("Key_CurrentStage", 0), 4);
    }

    // Later commits go to the new file.
    store->SetInt("Key_Gold", 600);
    ASSERT_TRUE(Save(*store, how));
    // The temporary lasts until the end of the statement, long enough for the read.
    EXPECT_EQ(StoreOnDisk(dataDir)->GetInt("Key_Gold", 0), 600);
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovedFileTest,
                         ::testing::Combine(::testing::ValuesIn(Removals),
                                            ::testing::Values(Saving::Commit, Saving::Writer)),
                         [](const auto& testInfo) {
                             // Gives names such as StoreFile_Writer.
                             return std::string(std::get<0>(testInfo.param).name) + "_" +
                                    SavingName(std::get<1>(testInfo.param));
                         });

// Both ways run in one test body, so the log and the folder are reset at the start of each pass;
// the stores of a pass are closed when it ends.
TEST_F(PrefStoreTest, FailedCommitsKeepChangesAndSucceedOnceTheDiskWorks) {
    for (const Saving how : {Saving::Commit, Saving::Writer}) {
        SCOPED_TRACE(SavingName(how));
        log.Clear();
        fs::remove_all(dataDir);
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("Key_Gold", 500);
        ASSERT_TRUE(Save(*store, how));

        // The folder vanishes and something that is not a folder takes its place.
        fs::remove_all(dataDir);
        // A regular file at the folder's path keeps the store from making the folder again, so
        // saving fails until it is removed.
        WriteFile(dataDir, "in the way");
        for (int frame = 0; frame < 5; ++frame) {
            // Values run from 600 to 604. Each replaces the one before in memory, so 604 is what
            // must be written in the end.
            store->SetInt("Key_Gold", 600 + frame);
            EXPECT_FALSE(Save(*store, how));
            EXPECT_TRUE(store->HasPendingChanges());
        }
        EXPECT_EQ(store->GetInt("Key_Gold", 0), 604);
        // Five failures in a row give one line: the change from saving to not saving is logged,
        // not the repeats.
        ExpectLogLines(1);
        // Failed attempts are not counted as commits.
        EXPECT_EQ(store->CommitCount(), 1u);

        fs::remove(dataDir);
        store->SetInt("Key_CurrentStage", 2);
        EXPECT_TRUE(Save(*store, how));
        EXPECT_FALSE(store->HasPendingChanges());
        // The second line reports that saving works again.
        ExpectLogLines(2);
        EXPECT_EQ(log.Count("again"), 1u);

        // The open store would refuse the second one, so it is closed first.
        store.reset();
        auto reopened = OpenStore();
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetInt("Key_Gold", 0), 604);
        EXPECT_EQ(reopened->GetInt("Key_CurrentStage", 0), 2);
    }
}

TEST_F(PrefStoreTest, AnOpenStoreKeepsItsFileFromEveryOtherConnection) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->SetInt("Key_Gold", 1);
    ASSERT_TRUE(store->Commit());

    // Another program, or a second store in this one, can neither read nor
    // write, and so cannot block a commit or see half of one.
    sqlite3* other = nullptr;
    // This open succeeds although the file is locked: SQLite takes its locks when a statement
    // runs, which is where the refusals below appear.
    ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const char* sql : {"SELECT count(*) FROM prefs", "BEGIN IMMEDIATE", "DELETE FROM prefs"}) {
        // Keeps the primary result code. Extended codes carry more in the higher bits:
        // SQLITE_BUSY_SNAPSHOT, 517, becomes 5, which is SQLITE_BUSY.
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr) & 0xff, SQLITE_BUSY) << sql;
    }
    std::string error;
    EXPECT_EQ(PrefStore::Open(dataDir, error), nullptr);
    EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;

    // Commits while the other connection is still open, to show that its attempts left no lock in
    // the way.
    store->SetInt("Key_Gold", 2);
    EXPECT_TRUE(store->Commit());
    ExpectLogLines(0);
    // No shared-memory index beside the file for anyone to truncate or lock.
    EXPECT_FALSE(fs::exists(StorePath().string() + "-shm"));

    // The connection refused earlier can read once the store has let go, and it finds the value
    // committed meanwhile.
    store.reset();
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'Key_Gold'", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 2);
    sqlite3_finalize(read);
    sqlite3_close(other);
}

TEST_F(PrefStoreTest, SideFilesChangedByAnotherProcessDoNotStopTheGame) {
    // Whatever lands beside the file while the store is open: the store
    // never maps or reads a shared-memory file, and a write-ahead log cut
    // short under it costs at most a reconnect that writes memory out again.
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> faults = {
        {"-shm truncated", [](const fs::path& file) { WriteFile(file.string() + "-shm", ""); }},
        {"-shm filled with junk",
         [](const fs::path& file) { WriteFile(file.string() + "-shm", std::string(65536, '\xA5')); }},
        {"-wal truncated", [](const fs::path& file) { fs::resize_file(file.string() + "-wal", 0); }},
        {"-wal deleted", [](const fs::path& file) { fs::remove(file.string() + "-wal"); }},
    };
    auto store = OpenStore();
    ASSERT_TRUE(store);
    int gold = 0;
    for (int round = 0; round < 3; ++round) {
        // The two -wal cases need the log to be there, since fs::resize_file throws on a missing
        // file. After the log has been deleted once, later rounds may therefore run a -wal case
        // without changing anything.
        for (const auto& [what, apply] : faults) {
            store->SetInt("Key_Gold", ++gold);
            store->SetString("Key_Note", what);
            store->Commit();
            // Once deleted, the log lives on unnamed until the store closes.
            if (!std::string(what).starts_with("-wal") || fs::exists(StorePath().string() + "-wal")) apply(StorePath());
            for (int frame = 0; frame < 3; ++frame) {
                store->SetInt("Key_Gold", ++gold);
                // The result is not looked at here, because a commit may have to reconnect first.
                // What counts is that after these frames the store reports success and has nothing
                // pending.
                store->Commit();
            }
            EXPECT_TRUE(store->Commit()) << what;
            EXPECT_FALSE(store->HasPendingChanges()) << what;
        }
    }
    const auto memory = store->List();
    store.reset();
    auto reopened = OpenStore();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->List(), memory);
    // 3 rounds of 4 cases with 4 increments each leave gold at 48.
    EXPECT_EQ(reopened->GetInt("Key_Gold", 0), gold);
}

// Readable rows stay, the others move to a table of their own, and the file as a whole is not
// treated as damaged.
TEST_F(PrefStoreTest, RowsWrittenByHandWithTheWrongShapeAreSetAsideOnce) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("good", 7);
        ASSERT_TRUE(store->Commit());
    }
    // 10 * 1024 * 1024 is the 10485760 that the log is later expected to name as the size.
    const std::string huge(10 * 1024 * 1024, 'z');
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Eight rows, each wrong in one way: a type tag that is not known, a value that does not suit
    // its tag, a number beyond 32 bits (4294967296 is 2^32), a key stored as a blob, a tag stored
    // as text. The last carries a newline, which would look like a log line of its own if written
    // out raw.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('unknownType', 9, 1), ('intAsText', 0, 'seven'),"
                           " ('intTooBig', 0, 4294967296), ('boolTwo', 2, 2), ('stringAsInt', 3, 5),"
                           " (x'6b6579', 0, 1), ('tagAsText', 'int', 3), ('forged', 0, 'x' || char(10) || '[fake] line')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES ('huge', 0, ?1)", -1, &insert, nullptr), SQLITE_OK);
    // SQLITE_STATIC makes SQLite use the buffer without copying it, so the string must outlive the
    // step; it is declared at the top of the test for that.
    sqlite3_bind_text(insert, 1, huge.data(), static_cast<int>(huge.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);

    const std::vector<PrefEntry> expected = {{"good", PrefType::Int, "7"}};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->List(), expected);
        // Each row is named by a short excerpt, then the move is told once.
        ExpectLogLines(10);
        for (const char* key : {"unknownType", "intAsText", "intTooBig", "boolTwo", "stringAsInt", "tagAsText"}) {
            EXPECT_TRUE(log.Contains(std::string("set aside unreadable saved value ") + key)) << key;
        }
        // The newline has to appear as a backslash and an n, so the value stays inside its own
        // line.
        EXPECT_TRUE(log.Contains("'x\\n[fake] line'"));
        size_t longest = 0;
        for (const auto& line : log.Lines()) longest = std::max(longest, line.size());
        // Holds even for the row of 10 MiB: the log shows an excerpt and the size.
        EXPECT_LT(longest, 400u);
        EXPECT_TRUE(log.Contains("(10485760 bytes)"));
        ASSERT_EQ(store->OpenNotices().size(), 1u);
        // The eight rows above and the huge one.
        EXPECT_NE(store->OpenNotices()[0].find("Set aside 9 unreadable saved values"), std::string::npos);
    }

    // Once: the next start finds nothing to say, and the rows are kept apart.
    log.Clear();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->List(), expected);
        ExpectLogLines(0);
        EXPECT_TRUE(store->OpenNotices().empty());
    }
    ASSERT_EQ(sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), sum(length(value)) FROM prefs_unreadable", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 9);
    // The huge value alone would only equal this size. Being greater shows it was kept whole,
    // together with the values of other rows.
    EXPECT_GT(sqlite3_column_int64(count, 1), static_cast<sqlite3_int64>(huge.size()));
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_TRUE(BrokenFiles(dataDir).empty());
}

// Refusing at open is better than a session whose changes cannot be saved. The refusal must name
// the file and leave its bytes alone.
TEST_F(PrefStoreTest, AStoreFileWeMayNotWriteIsRefusedAtOpen) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("Key_Gold", 9);
    }
    const std::string before = ReadFile(StorePath());
    // Immutable: not even root may write it. Where the file system has no
    // such flag, the permission bits speak for any other user.
    const bool immutable = std::system(("chattr +i '" + StorePath().string() + "' 2>/dev/null").c_str()) == 0;
    if (!immutable) fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::group_read);
    if (!immutable && access(StorePath().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "cannot make a file this user may not write (no chattr, and permission bits do not bind)";
    }
    std::string error;
    auto store = PrefStore::Open(dataDir, error);
    if (immutable) {
        // Taken off before the checks, because an immutable file cannot be deleted and would stay
        // behind in the temporary folder.
        EXPECT_EQ(std::system(("chattr -i '" + StorePath().string() + "'").c_str()), 0);
    }
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_NE(error.find(StorePath().string()), std::string::npos) << error;
    EXPECT_EQ(ReadFile(StorePath()), before);
}


// Bytes written into the store file itself while the game runs: the same
// file, the same inode, its journal untouched. Memory is written out afresh
// at the next commit, or at close when nothing else changes.
TEST_F(PrefStoreTest, DamageWrittenIntoTheFileInPlaceIsWrittenOverFromMemory) {
    // The cases write through the existing name without replacing the file, so a check of the
    // inode alone would see nothing.
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> damages = {
        {"truncated to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"junk in the header",
         [](const fs::path& file) {
             // Opening for both reading and writing keeps the contents; an output stream by itself
             // would empty the file first.
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(0);
             out << std::string(64, '\xA5');
         }},
        {"junk in the first page",
         [](const fs::path& file) {
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             // Past SQLite's 100-byte header but still in the first page, so the header remains
             // valid and a check of it alone would not notice.
             out.seekp(200);
             out << std::string(64, '\xA5');
         }},
        {"junk appended", [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "junk"; }},
    };
    for (const auto& [what, damage] : damages) {
        // With atClose nothing is set after the damage, so there is no commit to notice it and
        // Close has to.
        for (const bool atClose : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, noticed at {}", what, atClose ? "close" : "the next commit"));
            fs::remove_all(dataDir);
            log.Clear();
            std::vector<PrefEntry> memory;
            {
                auto store = OpenStore();
                ASSERT_TRUE(store);
                for (int i = 0; i < 30; ++i) store->SetInt(fmt::format("Key_UnitLevelFormat{}", i), i * 7);
                ASSERT_TRUE(store->Commit());
                // A clean close moves the thirty values into the main file. The gold set after the
                // reopen then comes in a later commit, so old and new values are both at stake.
                store.reset();
                store = OpenStore();
                store->SetInt("Key_Gold", 500);
                ASSERT_TRUE(store->Commit());

                damage(StorePath());
                if (!atClose) {
                    store->SetInt("Key_CurrentStage", 9);
                    EXPECT_TRUE(store->Commit());
                    EXPECT_EQ(log.Count("was written over by another program"), 1u);
                }
                // Taken before Close, since the rewritten file must hold exactly these values.
                memory = store->List();
                EXPECT_TRUE(store->Close());
            }
            // Holds in both passes: damage reported at a commit is not reported again at close.
            EXPECT_EQ(log.Count("was written over by another program"), 1u);
            ExpectLogLines(1);
            EXPECT_EQ(BrokenFiles(dataDir).size(), 1u) << "the changed file is kept aside";
            auto reopened = OpenStore();
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->List(), memory);
            EXPECT_EQ(reopened->GetInt("Key_Gold", 0), 500);
            // 29 * 7 = 203.
            EXPECT_EQ(reopened->GetInt("Key_UnitLevelFormat29", 0), 203);
        }
    }
}

// The last good copy: made at close when asked (the game asks, the store
// tool does not), and what a start that finds the store unreadable comes
// back to, with one line, instead of an empty store.
TEST_F(PrefStoreTest, AnUnreadableStoreAtStartIsRestoredFromTheLastGoodCopy) {
    {
        auto tool = OpenStore();
        tool->SetInt("Key_Gold", 1);
    }
    // The first store closed without having been asked for a copy, so none may exist.
    EXPECT_FALSE(fs::exists(dataDir / PrefStore::BackupName)) << "only the game keeps a copy";

    std::vector<PrefEntry> saved;
    {
        auto store = OpenStore();
        // Asked of an opened store before it closes; it is not a property of the folder, which is
        // why the later store asks again.
        store->KeepBackups();
        for (int i = 0; i < 40; ++i) store->SetString(fmt::format("k{}", i), std::string(200, 'a' + i % 26));
        store->SetInt("Key_Gold", 7000);
        saved = store->List();
        ASSERT_TRUE(store->Close());
    }
    ASSERT_TRUE(fs::exists(dataDir / PrefStore::BackupName));
    // Two pages' worth of junk in place of the closed store, so its values can come from the copy
    // alone.
    WriteFile(StorePath(), std::string(8192, 'j'));

    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->List(), saved);
        ExpectLogLines(1);
        EXPECT_EQ(log.Count("restored the last good copy"), 1u);
        // The restore is also reported through the notices, not just in the log.
        ASSERT_EQ(store->OpenNotices().size(), 1u);
        store->KeepBackups();
        store->SetInt("Key_Gold", 7001);
    }
    EXPECT_EQ(BrokenFiles(dataDir).size(), 1u);

    // A copy that is no better starts a fresh store, as without one.
    log.Clear();
    // Now the copy is spoiled as well as the store, leaving nothing to restore from.
    WriteFile(dataDir / PrefStore::BackupName, std::string(8192, 'j'));
    fs::resize_file(StorePath(), 0);
    WriteFile(StorePath(), "not a database at all, not even close to one");
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->List().empty());
    // With two unreadable files "is damaged" is expected twice, but the fresh start is announced
    // once.
    EXPECT_EQ(log.Count("is damaged"), 2u);
    EXPECT_EQ(log.Count("starting a fresh store"), 1u);
}

// A write-ahead log left by another user (or made immutable) would let a
// whole session play and save nothing; refused at open like a read-only file.
TEST_F(PrefStoreTest, AJournalWeMayNotWriteIsRefusedAtOpen) {
    {
        auto store = OpenStore();
        store->SetInt("Key_Gold", 9);
    }
    const fs::path journal = StorePath().string() + "-wal";
    // The clean close left no log behind, so an empty one is made by hand to be write-protected.
    WriteFile(journal, "");
    const std::string before = ReadFile(StorePath());
    const bool immutable = std::system(("chattr +i '" + journal.string() + "' 2>/dev/null").c_str()) == 0;
    if (!immutable) fs::permissions(journal, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (!immutable && access(journal.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "cannot make a file this user may not write (no chattr, and permission bits do not bind)";
    }
    std::string error;
    auto store = PrefStore::Open(dataDir, error);
    if (immutable) {
        EXPECT_EQ(std::system(("chattr -i '" + journal.string() + "'").c_str()), 0);
    }
    EXPECT_EQ(store, nullptr);
    // The message must name the log: the store file itself is writable, and a reader told only
    // about that would look in the wrong place.
    EXPECT_NE(error.find("write-ahead log"), std::string::npos) << error;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(ReadFile(StorePath()), before);
}

// Saving stops, starts, stops again within seconds: each change is a line,
// and a close that cannot save is an error that says what is lost.
TEST_F(PrefStoreTest, EveryChangeBetweenSavingAndNotSavingIsLogged) {
    for (const Saving how : {Saving::Commit, Saving::Writer}) {
        SCOPED_TRACE(SavingName(how));
        log.Clear();
        fs::remove_all(dataDir);
        auto store = OpenStore();
        ASSERT_TRUE(store);
        store->SetInt("Key_Gold", 1);
        ASSERT_TRUE(Save(*store, how));
        for (int round = 0; round < 2; ++round) {
            fs::remove_all(dataDir);
            WriteFile(dataDir, "in the way");
            store->SetInt("Key_Gold", 10 + round);
            EXPECT_FALSE(Save(*store, how));
            // A second failure within the same outage, which must add no line.
            store->SetInt("Key_Gold", 20 + round);
            EXPECT_FALSE(Save(*store, how));
            fs::remove(dataDir);
            // Nothing new: the writer is asked to try again all the same.
            EXPECT_TRUE(Save(*store, how));
        }
        EXPECT_EQ(log.Count("Cannot save preferences"), 2u);
        EXPECT_EQ(log.Count("again; nothing was lost"), 2u);
        // Two outages and two recoveries make 4 lines.
        ExpectLogLines(4);

        fs::remove_all(dataDir);
        WriteFile(dataDir, "in the way");
        store->SetInt("Key_Gold", 30);
        EXPECT_FALSE(Save(*store, how));
        EXPECT_FALSE(store->Close());
        EXPECT_FALSE(store->Close()) << "asked again, the same answer";
        // The third outage adds one line and the failed Close another. Asking Close again adds
        // none.
        ExpectLogLines(6);
        EXPECT_EQ(log.Count("again; nothing was lost"), 2u);
        const auto lines = log.Lines();
        EXPECT_NE(lines.back().find("are lost"), std::string::npos) << lines.back();
        store.reset();
        fs::remove(dataDir);
    }
}

// The data folder deleted and made again while the game is stopped: the
// store locks the new folder before writing into it; when another copy of
// the game took it meanwhile, that copy's saves are left alone.
TEST_F(PrefStoreTest, AFolderMadeAgainIsLockedAgainOrLeftToItsNewOwner) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "another copy took the new folder" : "nobody took it");
        fs::remove_all(dataDir);
        log.Clear();
        fs::create_directories(dataDir);
        std::string error;
        // Declared before the store, so it is destroyed after it: the store is given a bare
        // pointer and the test keeps ownership.
        auto lock = DataDirLock::Acquire(dataDir, error);
        ASSERT_TRUE(lock) << error;
        auto store = OpenStore();
        store->GuardFolder(lock.get());
        store->SetInt("Key_Gold", 100);
        ASSERT_TRUE(store->Commit());

        // The new folder has the same path but is a different directory, so the lock held on the
        // old one does not cover it.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::unique_ptr<DataDirLock> other;
        std::string othersFile;
        if (taken) {
            // Succeeds although the first lock is still held, which is the very situation the
            // store must notice. This lock is kept until the end of the pass.
            other = DataDirLock::Acquire(dataDir, error);
            ASSERT_TRUE(other) << error;
            {
                auto second = OpenStore();
                second->SetInt("Key_Gold", 999);
            }
            // Read after the second store has closed, so it holds the other copy's complete save.
            othersFile = ReadFile(StorePath());
        }

        store->SetInt("Key_Gold", 101);
        // Expected to succeed when nobody took the folder and to fail when somebody did. The
        // second commit shows that the answer lasts.
        EXPECT_EQ(store->Commit(), !taken);
        store->SetInt("Key_Gold", 102);
        EXPECT_EQ(store->Commit(), !taken);
        EXPECT_EQ(store->FolderTaken(), taken);
        if (taken) {
            EXPECT_EQ(ReadFile(StorePath()), othersFile);
            EXPECT_EQ(log.Count("another townguard now uses it"), 1u);
            EXPECT_FALSE(store->Close());
            EXPECT_EQ(ReadFile(StorePath()), othersFile);
            // Two lines cover two refused commits and a refused close.
            ExpectLogLines(2);
        } else {
            // The new folder is ours now: a second copy is turned away.
            EXPECT_EQ(DataDirLock::Acquire(dataDir, error), nullptr);
            EXPECT_TRUE(store->Close());
            // The later value, 102, shows that commits went into the folder made again.
            EXPECT_EQ(StoreOnDisk(dataDir)->GetInt("Key_Gold", 0), 102);
        }
    }
}

// A prefs table made by another tool without its key as the primary key
// took each write as a new row and read the oldest back: rebuilt at open,
// keeping the newest value of each key.
TEST_F(PrefStoreTest, APrefsTableWithoutItsPrimaryKeyIsRebuiltKeepingTheNewestValues) {
    fs::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    // Key_Gold comes three times and Key_Name twice; the last row inserted is the newest, so 3 and
    // "new" must win. The row with a NULL key cannot be addressed and has to be set aside. The
    // value column has no declared type, so integers and text are stored as given.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT, type INTEGER, value);"
                           " INSERT INTO prefs VALUES ('Key_Gold', 0, 1), ('Key_Stage', 0, 4), ('Key_Gold', 0, 2),"
                           " ('Key_Name', 3, 'old'), ('Key_Gold', 0, 3), ('Key_Name', 3, 'new'), (NULL, 0, 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const std::vector<PrefEntry> expected = {
        {"Key_Gold", PrefType::Int, "3"}, {"Key_Name", PrefType::String, "new"}, {"Key_Stage", PrefType::Int, "4"}};
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->List(), expected);
        ASSERT_EQ(store->OpenNotices().size(), 1u);
        EXPECT_NE(store->OpenNotices()[0].find("Rebuilt the prefs table"), std::string::npos);
        // Written at close, into the rebuilt table. In a table without the key constraint it could
        // have become one more row beside the 3.
        store->SetInt("Key_Gold", 4);
    }
    log.Clear();
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Key_Gold", 0), 4);
    EXPECT_TRUE(store->OpenNotices().empty()) << "rebuilt once";
    ExpectLogLines(0);
    // Releases the file for the plain connection that follows.
    store.reset();

    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT count(*) FROM prefs WHERE key = 'Key_Gold'),"
                                 " (SELECT pk FROM pragma_table_info('prefs') WHERE name = 'key'),"
                                 " (SELECT count(*) FROM prefs_unreadable)",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(rows, 0), 1);
    EXPECT_EQ(sqlite3_column_int(rows, 1), 1);
    EXPECT_EQ(sqlite3_column_int(rows, 2), 1) << "the row without a key is kept apart";
    sqlite3_finalize(rows);
    sqlite3_close(db);
}


// The checks made before each commit read the file through SQLite's own
// descriptor: a descriptor of ours closed would drop the locks the process
// holds on the file, and another program could then write it.
TEST_F(PrefStoreTest, AnotherProcessStaysLockedOutAcrossCommits) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // 200 commits with a new string of 300 bytes each, about 60000 bytes of text, so the file and
    // its log change while the locks must hold.
    for (int i = 0; i < 200; ++i) {
        store->SetInt(fmt::format("Key_UnitLevelFormat{}", i % 15), i);
        store->SetString(fmt::format("k{}", i), std::string(300, 'x'));
        ASSERT_TRUE(store->Commit());
    }
    {
        // The kernel's own list: a POSIX lock of this process on the file.
        struct stat info {};
        // stat needs no descriptor. Opening and closing the store file here would itself drop the
        // POSIX locks this test is looking for.
        ASSERT_EQ(::stat(StorePath().c_str(), &info), 0);
        std::ifstream locks("/proc/locks");
        // The inode stands last in major:minor:inode, so the colon and the space keep 12 from
        // matching inside 312 or 123. The process id gets spaces around it for the same reason.
        const std::string inode = fmt::format(":{} ", info.st_ino);
        const std::string pid = fmt::format(" {} ", ::getpid());
        bool held = false;
        for (std::string line; std::getline(locks, line);) {
            if (line.find("POSIX") != std::string::npos && line.find(pid) != std::string::npos &&
                line.find(inode) != std::string::npos) {
                held = true;
            }
        }
        // Where there is no such list the loop above read nothing, and the child process below is
        // the only check.
        if (fs::exists("/proc/locks")) {
            EXPECT_TRUE(held) << "no lock of ours on the store file";
        }
    }
    // POSIX locks are not inherited through fork, so the child owns none of its parent's. It does
    // not touch the parent's store and leaves by _exit, so the copied store is not closed there.
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(StorePath().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(3);
        // With no waiting time a locked file is reported at once. sqlite3_exec stops at the first
        // statement that fails, so a refused BEGIN keeps the DELETE from running.
        const int rc = sqlite3_exec(other, "PRAGMA busy_timeout=0; BEGIN IMMEDIATE; DELETE FROM prefs; COMMIT",
                                    nullptr, nullptr, nullptr);
        // 0 means the write was refused as busy, 1 that it went through or failed in some other
        // way; 3 above means the file could not even be opened.
        _exit((rc & 0xff) == SQLITE_BUSY ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another process wrote the open store";
    // The store still saves after the child's attempt, and the whole test leaves the log empty.
    store->SetInt("Key_Gold", 5);
    EXPECT_TRUE(store->Commit());
    ExpectLogLines(0);
}

}  // namespace
}  // namespace engine
