#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DataDirLock;

enum class PrefType { Int, Float, Bool, String };

// The type's word as the command line and the log write it: int, float, bool, string.
constexpr const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::Bool: return "bool";
        case PrefType::String: return "string";
    }
    return "?";
}

// One stored value as the command line shows it: ints in decimal, floats with
// the fewest digits that read back to the same bits, bools as "true"/"false",
// strings as they are.
struct PrefEntry {
    std::string key;
    PrefType type;
    std::string text;

    bool operator==(const PrefEntry&) const = default;
};

// The player's persistent key-value store.
//
// Every value lives in memory: reads never touch the disk, and each write
// updates memory at once and marks its key. At the end of every frame the
// engine calls HandOver(), which copies the marked keys to the store's writer
// thread; the writer puts them on disk at once, in one SQLite transaction per
// frame or per run of frames it catches up on, so a killed process loses at
// most the frame in progress and the frame never waits for the disk.
// Commit() does the same and waits for the result (the store tool, tests).
// The writer keeps its own full copy of the values, kept up to date by the
// hand-overs, so that a file it must write afresh is written from it alone.
// Without threads (the browser) the hand-over writes at once.
//
// A commit that fails (disk full, folder gone, file locked) keeps its writes in
// memory and is retried by the next commit; the game plays on. A store file
// deleted, replaced or written over in place while running is recreated from
// memory in full. Every change between saving and not saving is logged.
//
// A last good copy (prefs.sqlite3.backup) is made with SQLite's backup API
// every few minutes of saving and at Close; a start that finds the store
// unreadable restores it instead of starting empty.
//
// While open, the store holds its file exclusively (SQLite's exclusive
// locking mode): another connection, in this process or another, cannot read
// or write it, and there is no shared-memory side file.
class PrefStore {
public:
    static constexpr const char* FileName = "prefs.sqlite3";
    static constexpr const char* BackupName = "prefs.sqlite3.backup";
    // Often enough that a damaged store costs minutes of play at most, seldom
    // enough that copying the store is never felt.
    static constexpr std::chrono::minutes BackupInterval{5};

    // Creates dataDir if needed and opens (or creates) the store in it. A file
    // that is not a database, or fails its integrity check, is renamed aside
    // and the store starts empty. Returns nullptr and a one-line reason when
    // the folder cannot be created or written or the database cannot be
    // opened.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& dataDir, std::string& error);

    // Close() unless it was called.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A read returns its default when the key is absent or holds another type.
    int GetInt(std::string_view key, int def) const { return Get(key, def); }
    float GetFloat(std::string_view key, float def) const { return Get(key, def); }
    bool GetBool(std::string_view key, bool def) const { return Get(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const;
    // The stored text itself, without copying it: valid until the next write
    // to the store.
    std::string_view PeekString(std::string_view key, std::string_view def) const;

    // A write replaces the key's value and type.
    void SetInt(std::string_view key, int value) { Set(key, Value(value)); }
    void SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
    void SetBool(std::string_view key, bool value) { Set(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key);
    std::vector<PrefEntry> List() const;  // sorted by key
    std::optional<PrefEntry> Find(std::string_view key) const;

    // Told the key of every change to memory (a write that changed the value,
    // or a deletion) as it is made: for a backend that keeps a copy of its
    // own (the browser's). An empty function removes it.
    void SetChangeListener(std::function<void(const std::string& key)> listener) {
        _changeListener = std::move(listener);
    }

    // Writes the pending changes in one transaction and waits for it; true
    // when nothing was pending. On failure the changes stay pending for the
    // next call.
    bool Commit();
    // Gives this frame's changes to the writer thread, which writes them at
    // once, and passes on what the writer had to say (the log lines about
    // saving and not saving). Does not wait for the disk and, once the
    // writer's buffers have grown to a battle's frames, takes nothing from
    // the heap. A writer that is failing is asked to try again.
    void HandOver();
    // Waits until the writer has written (or failed to write) everything
    // handed to it; true when it is all on disk.
    bool WaitForWriter();
    // Changes made or handed over and not yet on disk.
    bool HasPendingChanges() const { return !_dirty.empty() || _writerPending.load(std::memory_order_acquire); }
    // Transactions actually written since Open.
    uint64_t CommitCount() const { return _commitCount.load(std::memory_order_acquire); }
    const std::filesystem::path& FilePath() const { return _filePath; }
    // What Open had to set aside (a damaged file, unreadable rows), one line
    // each, for a tool to pass on; the log has them too.
    const std::vector<std::string>& OpenNotices() const { return _notices; }

    // The lock the program holds on the data folder. When the folder is
    // deleted and made again, the store locks the new one before writing
    // into it; when another program holds it already, the store stops
    // writing for good (and says so) rather than overwrite that program's
    // saves. Not owned; nullptr: no lock to keep.
    void GuardFolder(DataDirLock* lock) { _folderLock = lock; }
    // The store stopped writing because another program took the folder.
    bool FolderTaken() const { return _folderTaken.load(std::memory_order_acquire); }

    // Copies the store as it is on disk to BackupName beside it, whole or
    // not at all. Once KeepBackups was called, the writer does it after a
    // commit every BackupInterval, and Close at the end (the game; not the
    // store tool).
    bool BackUp(std::string& error);
    void KeepBackups();
    std::filesystem::path BackupPath() const { return _dataDir / BackupName; }

    // Lets the writer finish, writes whatever is pending, makes the last
    // good copy and closes the file. False, with an error line in the log,
    // when changes could not be written: they are lost. Later calls return
    // the first one's answer.
    bool Close();

    // A value of the store. The alternatives are in PrefType's order, so
    // index() is the type tag.
    using Value = std::variant<int, float, bool, std::string>;
    // `value` under `key` as List shows it (and a range check reads it).
    static PrefEntry MakeEntry(const std::string& key, const Value& value);

private:

    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class ConnectResult { Ok, Damaged, Failed };

    // The writer's side: its thread, the hand-over buffers and what it
    // reports back. Defined with the code.
    struct Writer;
    // One changed key of a frame as it is handed to the writer. The strings
    // keep their room from frame to frame; a text value goes to `text`
    // rather than into `value`, where taking turns with numbers would free
    // and remake its room.
    struct Change {
        std::string key;
        bool deleted = false;
        bool isString = false;
        Value value;
        std::string text;
    };

    explicit PrefStore(std::filesystem::path dataDir);

    using Values = std::map<std::string, Value, std::less<>>;
    // _values.find(key), answered for a key asked for lately without a
    // walk down the tree: the battle asks for the same few switches (sound
    // on, hit sounds on) dozens of times a frame. Keyed by where the key's
    // text lies, which for the game's keys never changes, and checked
    // against the entry's own key, so any other text is simply looked up.
    Values::const_iterator Lookup(std::string_view key) const;
    Values::iterator Lookup(std::string_view key) {
        const auto it = std::as_const(*this).Lookup(key);
        return it == _values.cend() ? _values.end() : _values.erase(it, it);
    }
    void ForgetLookups() const { _lookups.fill({}); }

    template <class T>
    T Get(std::string_view key, T def) const {
        auto it = Lookup(key);
        if (it == _values.end()) return def;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : def;
    }
    void Set(std::string_view key, Value value);

    // Opens the file at _filePath, first moving it aside if it is damaged.
    bool Connect(bool loadValues, std::string& error);
    ConnectResult TryConnect(bool loadValues, std::string& error);
    // Without `checkpoint` the write-ahead log is left as it is, not copied
    // into the file: for a log that another program changed under us.
    void Disconnect(bool checkpoint = true);
    bool Prepare(Statement& statement, const char* sql, std::string& error);
    bool MoveDamagedFileAside(std::string& aside, std::string& error);
    ConnectResult LoadValues(std::string& error);
    ConnectResult SetAsideUnreadableRows(std::string& error);
    // The file is the one we opened, holding the bytes our last commit left
    // in it, and its write-ahead log is as that commit left it: only this
    // connection writes either while it is open.
    bool IsStillOurFile(bool withJournal = true) const;
    // The file is the one we opened but someone else wrote into it.
    bool WrittenInPlace() const;
    bool MoveChangedFileAside(std::string& aside);
    bool RestoreBackup(const std::string& reason, std::string& error);
    bool RebuildWithoutPrimaryKey(std::string& error);
    void LogSaving(bool ok, const std::string& error, bool lostFile);
    struct FileState {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modifiedNs = 0;
        bool operator==(const FileState&) const = default;
    };
    // Takes the text of a path: a path object made into one at every look
    // would go to the heap after every commit.
    static FileState StateOf(const char* path);
    FileState JournalState() const { return StateOf(_journalPath.c_str()); }
    // Reads the start of the store file, `size` bytes long, into `into`:
    // the bytes read, or -1.
    int64_t ReadHeader(std::array<unsigned char, 4096>& into, int64_t size) const;
    // Remembers the store file and its log as this connection left them.
    void RememberJournal();
    // The disk side; each runs with the writer's disk lock held.
    // Takes what the frames handed over into the writer's copy.
    void TakeChanges();
    // Writes the writer's unsaved keys (or everything, after the file was
    // lost) in one transaction, with the checks, recovery and log lines
    // around it, and the periodic last good copy.
    bool WritePending();
    bool BackUpLocked(std::string& error);
    bool WriteTransaction(std::string& error);
    void StartWriter();
    void RunWriter();
    void StopWriter();
    // Copies the marked keys into the hand-over slots and unmarks them;
    // true when the writer is asleep and must be woken to take them.
    bool QueueChanges();
    // A log line of the disk side: said at once on the frame thread, kept
    // for the frame thread when said on the writer's.
    void Report(int level, std::string line);
    void PassOnReports();
    // A notice of Open: logged, and kept for OpenNotices while opening.
    void Notice(const std::string& line);
    bool WriteValue(const std::string& key, const Value& value);
    bool WriteDelete(const std::string& key);
    bool StepOnce(sqlite3_stmt* statement);
    std::string LastError() const;

    std::filesystem::path _dataDir;
    std::filesystem::path _filePath;
    // The write-ahead log's path, looked at after every commit.
    std::string _journalPath;

    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    Statement _begin, _commit, _rollback, _upsert, _delete, _deleteAll;
    // Identity of the file the connection has open, to notice it being
    // deleted or swapped while running.
    uint64_t _fileDevice = 0;
    uint64_t _fileInode = 0;
    FileState _journal;
    // The store file as our last commit left it: size, time, and its first
    // page, where SQLite keeps the header and the root of the table.
    FileState _main;
    std::array<unsigned char, 4096> _header{};
    mutable std::array<unsigned char, 4096> _headerNow{};
    int64_t _headerBytes = -1;
    DataDirLock* _folderLock = nullptr;
    std::atomic<bool> _folderTaken{false};
    bool _keepBackups = false;
    std::chrono::steady_clock::time_point _lastBackup{};
    std::optional<bool> _closed;

    // The frame thread's values and the keys it changed since its last
    // hand-over.
    Values _values;
    struct RecentLookup {
        const char* text = nullptr;
        Values::const_iterator at;
    };
    mutable std::array<RecentLookup, 16> _lookups{};
    std::set<std::string, std::less<>> _dirty;
    // The nodes of keys written by earlier commits, reused for the next
    // marks: a battle saves the same few keys over and over.
    static constexpr size_t MaxSpareDirty = 512;
    std::vector<std::set<std::string, std::less<>>::node_type> _spareDirty;
    void MarkDirty(const std::string& key);
    // The nodes of deleted keys, reused for the next new ones: the board
    // deletes the entries past its end when a merge shortens it and writes
    // them again as it grows back.
    static constexpr size_t MaxSpareValues = 512;
    using ValueNode = std::map<std::string, Value, std::less<>>::node_type;
    std::vector<ValueNode> _spareValues;
    // A spare node for a new key, with room for `textSize` bytes of text
    // where one has it (npos: the value is not a text).
    ValueNode TakeSpareValue(std::string_view key, size_t textSize);
    // The writer's copy of every value and the keys of it not yet on disk:
    // touched only with the disk lock held.
    std::map<std::string, Value, std::less<>> _saved;
    std::set<std::string, std::less<>> _unsaved;
    std::vector<std::set<std::string, std::less<>>::node_type> _spareUnsaved;
    std::vector<std::map<std::string, Value, std::less<>>::node_type> _spareSaved;
    // The file on disk no longer holds what memory does (it was recreated):
    // the next commit writes every value, not just the marked ones.
    bool _rewriteAll = false;
    // Inside a run of failed commits; its start and its end are each logged.
    bool _failing = false;
    // Handed over and not yet written, or written and failed.
    std::atomic<bool> _writerPending{false};
    std::atomic<uint64_t> _commitCount{0};
    std::vector<std::string> _notices;
    std::function<void(const std::string& key)> _changeListener;
    std::unique_ptr<Writer> _writer;
};

}  // namespace engine
