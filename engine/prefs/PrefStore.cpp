#include "engine/prefs/PrefStore.h"

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirLock.h"

#include <fmt/format.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <cstring>
#include <ctime>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out a brief lock held by someone inspecting the file, short
// enough not to stall a frame noticeably when something is really wrong.
constexpr int BusyTimeoutMs = 100;

constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// SQLite's integrity report spans several lines; the log and the command line
// take one line per message.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Whether another connection holds the file: with the exclusive locking below,
// that is another program with the store open.
bool IsBusyCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A row the store can read back: a text key, a known type tag, and a value of
// the storage class and range that tag is written with. Everything else is
// set aside at open.
constexpr const char* ReadableRowSql =
    "typeof(key) = 'text' AND typeof(type) = 'integer' AND CASE type"
    " WHEN 0 THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    " WHEN 1 THEN typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295"
    " WHEN 2 THEN typeof(value) = 'integer' AND value IN (0, 1)"
    " WHEN 3 THEN typeof(value) = 'text'"
    " ELSE 0 END";

// Whether a SQLite result code says the file itself is unusable as a database,
// as opposed to the disk or a lock getting in the way.
bool IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string TimeStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Creates dataDir when missing and proves it can take a new file, so that a
// bad folder is reported as such instead of as an obscure SQLite error later.
bool PrepareFolder(const fs::path& dataDir, std::string& error) {
    if (dataDir.empty()) {
        error = "no data folder given";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        error = fmt::format("cannot create data folder {}: {}", dataDir.string(), ec.message());
        return false;
    }
    if (!fs::is_directory(dataDir, ec)) {
        error = fmt::format("data folder {} is not a directory", dataDir.string());
        return false;
    }
    fs::path probe = dataDir / fmt::format(".write-test-{}", ::getpid());
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (!file) {
        error = fmt::format("data folder {} is not writable: {}", dataDir.string(), ErrnoText(errno));
        return false;
    }
    std::fclose(file);
    fs::remove(probe, ec);
    return true;
}

// Set on a store's writer thread: what the disk side says there waits for
// the frame thread, whose log (and its test sinks) it belongs to.
thread_local bool onWriterThread = false;

// Room kept in every hand-over slot: the longest keys a game writes (a
// board's entries) and a date text.
constexpr size_t SlotKeyCapacity = 47;
constexpr size_t SlotTextCapacity = 31;
// Slots made up front: a merge that rewrites a board of sixty cards changes
// about 180 keys in one frame.
constexpr size_t SlotsMadeAtOpen = 256;


#ifdef __EMSCRIPTEN__
// The browser gives the game no threads: each hand-over writes at once.
struct WriterThread {
    bool joinable() const { return false; }
    void join() {}
};
#else
using WriterThread = std::thread;
#endif

}  // namespace

struct PrefStore::Writer {
    // Held by whoever works on the disk side: the writer thread for a round
    // of writing, or Commit, BackUp and Close on the caller's thread.
    std::mutex disk;
    // Guards everything below.
    std::mutex handOver;
    std::condition_variable wake;
    std::condition_variable idle;
    // What the frames handed over and the writer has not taken yet; the
    // first `handed` slots are in use. Taken by swapping with `taken`, so
    // both keep their slots and their room.
    std::vector<Change> inbox;
    size_t handed = 0;
    std::vector<Change> taken;
    size_t takenCount = 0;
    bool retry = false;
    bool writing = false;
    bool stop = false;
    // Log lines of the writer's, for the frame thread to say.
    std::vector<std::pair<int, std::string>> reports;
    std::atomic<bool> hasReports{false};
    WriterThread thread;
    bool started = false;
};

void PrefStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void PrefStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefStore::PrefStore(fs::path dataDir)
    : _dataDir(std::move(dataDir)), _filePath(_dataDir / FileName), _journalPath(_filePath.string() + "-wal") {
    // Made up front, so marking a key never goes to the heap in a running
    // game: as many nodes as a commit keeps, each with room for the longest
    // keys a game writes (a board's entries), and the list for deleted ones.
    constexpr size_t SpareKeyCapacity = 47;
    const auto makeNodes = [](std::vector<std::set<std::string, std::less<>>::node_type>& spare) {
        std::set<std::string, std::less<>> nodes;
        for (size_t i = 0; i < MaxSpareDirty; ++i) {
            std::string key;
            key.reserve(SpareKeyCapacity);
            key.append(std::to_string(i));
            nodes.insert(std::move(key));
        }
        spare.reserve(MaxSpareDirty);
        while (!nodes.empty()) spare.push_back(nodes.extract(nodes.begin()));
    };
    makeNodes(_spareDirty);
    _spareValues.reserve(MaxSpareValues);
    // The writer marks the keys it is handed with as many of its own.
    makeNodes(_spareUnsaved);
    _spareSaved.reserve(MaxSpareValues);

    _writer = std::make_unique<Writer>();
    for (auto* slots : {&_writer->inbox, &_writer->taken}) {
        slots->resize(SlotsMadeAtOpen);
        for (Change& slot : *slots) {
            slot.key.reserve(SlotKeyCapacity);
            slot.text.reserve(SlotTextCapacity);
        }
    }
}

PrefStore::~PrefStore() {
    if (!_closed) Close();
}

void PrefStore::Report(int level, std::string line) {
    if (!onWriterThread) {
        Log::Logger().log(static_cast<spdlog::level::level_enum>(level), "{}", line);
        return;
    }
    std::lock_guard lock(_writer->handOver);
    _writer->reports.emplace_back(level, std::move(line));
    _writer->hasReports.store(true, std::memory_order_release);
}

void PrefStore::PassOnReports() {
    if (!_writer->hasReports.load(std::memory_order_acquire)) return;
    std::vector<std::pair<int, std::string>> reports;
    {
        std::lock_guard lock(_writer->handOver);
        reports.swap(_writer->reports);
        _writer->hasReports.store(false, std::memory_order_release);
    }
    for (auto& [level, line] : reports) Log::Logger().log(static_cast<spdlog::level::level_enum>(level), "{}", line);
}

void PrefStore::Notice(const std::string& line) {
    Report(spdlog::level::warn, line);
    // OpenNotices belongs to the frame thread; the writer's findings are in
    // the log alone.
    if (!onWriterThread) _notices.push_back(line);
}

void PrefStore::QueueChanges() {
    Writer& w = *_writer;
    {
        std::lock_guard lock(w.handOver);
        for (const std::string& key : _dirty) {
            if (w.handed == w.inbox.size()) w.inbox.emplace_back();
            Change& slot = w.inbox[w.handed++];
            slot.key.assign(key);
            auto found = _values.find(key);
            slot.deleted = found == _values.end();
            if (slot.deleted) continue;
            const std::string* text = std::get_if<std::string>(&found->second);
            slot.isString = text != nullptr;
            if (text) slot.text.assign(*text);
            else slot.value = found->second;
        }
        // Nothing new from a frame while the writer is failing: it tries again.
        if (_dirty.empty()) w.retry = true;
        _writerPending.store(true, std::memory_order_release);
    }
    // Kept for the next marks rather than freed (a bounded number).
    while (!_dirty.empty() && _spareDirty.size() < MaxSpareDirty) _spareDirty.push_back(_dirty.extract(_dirty.begin()));
    _dirty.clear();
}

void PrefStore::HandOver() {
    if (_closed) return;
    PassOnReports();
    if (_dirty.empty() && !_writerPending.load(std::memory_order_acquire)) return;
    QueueChanges();
    Writer& w = *_writer;
    if (!w.started) StartWriter();
    if (w.thread.joinable()) {
        w.wake.notify_one();
        return;
    }
    // No thread to write on (the browser): written now.
    WaitForWriter();
}

bool PrefStore::WaitForWriter() {
    Writer& w = *_writer;
    bool ok = true;
    if (w.thread.joinable()) {
        std::unique_lock lock(w.handOver);
        w.idle.wait(lock, [&] { return w.handed == 0 && !w.retry && !w.writing; });
        ok = !_writerPending.load(std::memory_order_acquire);
    } else {
        std::lock_guard disk(w.disk);
        TakeChanges();
        ok = WritePending();
        std::lock_guard lock(w.handOver);
        _writerPending.store(!ok || w.handed > 0, std::memory_order_release);
    }
    PassOnReports();
    return ok;
}

void PrefStore::StartWriter() {
    Writer& w = *_writer;
    w.started = true;
#ifndef __EMSCRIPTEN__
    try {
        w.thread = std::thread([this] { RunWriter(); });
    } catch (const std::system_error& e) {
        // Saving goes on without one: each hand-over then writes at once.
        Log::Warn("Cannot start the preference writer thread ({}); saving at the end of each frame instead", e.what());
    }
#endif
}

void PrefStore::RunWriter() {
    onWriterThread = true;
    Writer& w = *_writer;
    std::unique_lock lock(w.handOver);
    for (;;) {
        w.wake.wait(lock, [&] { return w.handed > 0 || w.retry || w.stop; });
        if (w.handed == 0 && !w.retry) break;
        w.retry = false;
        w.writing = true;
        lock.unlock();
        bool ok;
        {
            std::lock_guard disk(w.disk);
            TakeChanges();
            ok = WritePending();
        }
        lock.lock();
        w.writing = false;
        _writerPending.store(!ok || w.handed > 0, std::memory_order_release);
        w.idle.notify_all();
    }
}

void PrefStore::StopWriter() {
    Writer& w = *_writer;
    if (!w.thread.joinable()) return;
    {
        std::lock_guard lock(w.handOver);
        w.stop = true;
    }
    w.wake.notify_one();
    // It writes what it was handed before it ends.
    w.thread.join();
}

void PrefStore::TakeChanges() {
    Writer& w = *_writer;
    {
        std::lock_guard lock(w.handOver);
        if (w.handed == 0) return;
        std::swap(w.inbox, w.taken);
        w.takenCount = w.handed;
        w.handed = 0;
    }
    for (size_t i = 0; i < w.takenCount; ++i) {
        Change& change = w.taken[i];
        auto it = _saved.find(change.key);
        if (change.deleted) {
            // Kept for the key's return, as the frame thread keeps its own.
            if (it != _saved.end()) {
                if (_spareSaved.size() < MaxSpareValues) _spareSaved.push_back(_saved.extract(it));
                else _saved.erase(it);
            }
        } else if (it == _saved.end()) {
            if (_spareSaved.empty()) {
                _saved.emplace(change.key, change.isString ? Value(change.text) : change.value);
            } else {
                auto node = std::move(_spareSaved.back());
                _spareSaved.pop_back();
                node.key().assign(change.key);
                std::string* text = std::get_if<std::string>(&node.mapped());
                if (text && change.isString) text->assign(change.text);
                else node.mapped() = change.isString ? Value(change.text) : change.value;
                _saved.insert(std::move(node));
            }
        } else if (std::string* text = std::get_if<std::string>(&it->second); text && change.isString) {
            // Into the room the text had.
            text->assign(change.text);
        } else {
            it->second = change.isString ? Value(change.text) : change.value;
        }
        if (_unsaved.find(change.key) != _unsaved.end()) continue;
        // The writer, too, marks a battle's few keys with nodes it used before.
        if (_spareUnsaved.empty()) {
            _unsaved.insert(change.key);
        } else {
            auto node = std::move(_spareUnsaved.back());
            _spareUnsaved.pop_back();
            node.value().assign(change.key);
            _unsaved.insert(std::move(node));
        }
    }
    w.takenCount = 0;
}

bool PrefStore::Close() {
    if (_closed) return *_closed;
    StopWriter();
    PassOnReports();
    // The last frame's changes, handed over or not, join the final commit.
    if (!_dirty.empty()) QueueChanges();
    std::lock_guard disk(_writer->disk);
    TakeChanges();
    // Closing checkpoints the write-ahead log into the file; a file or log
    // someone else changed must not be, so memory is written out afresh.
    if (_db && !IsStillOurFile()) _rewriteAll = true;
    const size_t unsaved = _rewriteAll ? _saved.size() : _unsaved.size();
    const bool ok = WritePending();
    _writerPending.store(!ok, std::memory_order_release);
    if (!ok) {
        Log::Error("Could not save preferences to {} at exit{}: the last changes to {} saved values are lost",
                   _filePath.string(), FolderTaken() ? " (another townguard holds the data folder)" : "", unsaved);
    } else if (_db && _keepBackups) {
        std::string error;
        if (!BackUpLocked(error)) {
            Log::Warn("Cannot make the last good copy of {}: {}", _filePath.string(), OneLine(error));
        }
    }
    Disconnect(_db && IsStillOurFile());
    _closed = ok;
    return ok;
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& dataDir, std::string& error) {
    error.clear();
    if (!PrepareFolder(dataDir, error)) return nullptr;
    std::unique_ptr<PrefStore> store(new PrefStore(dataDir));
    if (!store->Connect(true, error)) {
        error = fmt::format("cannot open preference store {}: {}", store->_filePath.string(), error);
        store->Disconnect();
        store->_closed = false;
        return nullptr;
    }
    // The frame thread starts from what the writer's copy holds.
    store->_values = store->_saved;
    store->ForgetLookups();
    return store;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    return std::string(PeekString(key, def));
}

PrefStore::Values::const_iterator PrefStore::Lookup(std::string_view key) const {
    const auto slot = (reinterpret_cast<uintptr_t>(key.data()) >> 3) % _lookups.size();
    RecentLookup& recent = _lookups[slot];
    if (recent.text && recent.text == key.data() && recent.at->first == key) return recent.at;
    const auto it = _values.find(key);
    // Only keys that are there: one missing now may be set later.
    if (it != _values.end()) recent = {key.data(), it};
    return it;
}

std::string_view PrefStore::PeekString(std::string_view key, std::string_view def) const {
    auto it = Lookup(key);
    if (it == _values.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? std::string_view(*value) : def;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    // A text saved again is written into the room it has (a reward's moment
    // is set, emptied when paid and set again), not made anew on the heap.
    auto it = Lookup(key);
    std::string* text = it == _values.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!text) {
        Set(key, Value(std::string(value)));
        return;
    }
    if (*text == value) return;
    text->assign(value);
    MarkDirty(it->first);
    if (_changeListener) _changeListener(it->first);
}

void PrefStore::Set(std::string_view key, Value value) {
    auto it = Lookup(key);
    if (it == _values.end()) {
        if (_spareValues.empty()) {
            it = _values.emplace(std::string(key), std::move(value)).first;
        } else {
            auto node = std::move(_spareValues.back());
            _spareValues.pop_back();
            node.key().assign(key);
            node.mapped() = std::move(value);
            it = _values.insert(std::move(node)).position;
        }
    } else {
        const Value& old = it->second;
        bool same = old.index() == value.index() &&
                    (std::holds_alternative<float>(old)
                         // Compare bits: -0 differs from 0, and a NaN equals itself.
                         ? BitCast<uint32_t>(std::get<float>(old)) ==
                               BitCast<uint32_t>(std::get<float>(value))
                         : old == value);
        if (same) return;
        it->second = std::move(value);
    }
    MarkDirty(it->first);
    if (_changeListener) _changeListener(it->first);
}

void PrefStore::MarkDirty(const std::string& key) {
    if (_dirty.find(key) != _dirty.end()) return;
    if (_spareDirty.empty()) {
        _dirty.emplace(key);
        return;
    }
    auto node = std::move(_spareDirty.back());
    _spareDirty.pop_back();
    node.value().assign(key);
    _dirty.insert(std::move(node));
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    MarkDirty(it->first);
    if (_changeListener) _changeListener(it->first);
    // The entry goes: no recent lookup may lead to it.
    ForgetLookups();
    if (_spareValues.size() >= MaxSpareValues) {
        _values.erase(it);
        return;
    }
    _spareValues.push_back(_values.extract(it));
}

PrefEntry PrefStore::MakeEntry(const std::string& key, const Value& value) {
    std::string text = std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>) return v;
            // fmt prints the shortest digits that read back to the same float.
            else return fmt::format("{}", v);
        },
        value);
    return {key, static_cast<PrefType>(value.index()), std::move(text)};
}

std::vector<PrefEntry> PrefStore::List() const {
    std::vector<PrefEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) entries.push_back(MakeEntry(key, value));
    return entries;
}

std::optional<PrefEntry> PrefStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return MakeEntry(it->first, it->second);
}

bool PrefStore::Commit() {
    if (!_dirty.empty()) QueueChanges();
    Writer& w = *_writer;
    bool ok;
    {
        std::lock_guard disk(w.disk);
        // Whatever the writer said comes first.
        PassOnReports();
        TakeChanges();
        ok = WritePending();
        std::lock_guard lock(w.handOver);
        w.retry = false;
        _writerPending.store(!ok || w.handed > 0, std::memory_order_release);
    }
    PassOnReports();
    return ok;
}

bool PrefStore::WritePending() {
    if (_unsaved.empty() && !_rewriteAll) return true;
    // Another program saves into the folder now; said once, when it happened.
    if (FolderTaken()) return false;

    // Whatever another program did to the file or its log, memory holds the
    // whole store: the connection is dropped without copying the log into
    // the file, and everything is written again.
    enum class Foreign { None, Journal, InPlace, Replaced };
    Foreign foreign = Foreign::None;
    if (_db) {
        const FileState now = StateOf(_filePath.c_str());
        if (!now.exists || now.device != _fileDevice || now.inode != _fileInode) foreign = Foreign::Replaced;
        else if (WrittenInPlace()) foreign = Foreign::InPlace;
        else if (JournalState() != _journal) foreign = Foreign::Journal;
    }
    std::string aside;
    if (foreign != Foreign::None) Disconnect(false);
    // Bytes written into the file under us leave it damaged or, worse, a
    // store that reads but is not ours: kept aside for a look, never read.
    if (foreign == Foreign::InPlace) MoveChangedFileAside(aside);

    std::string error;
    bool ok = true;
    if (!_db) {
        // Whatever file is (or is not) at the path now, it does not hold what
        // memory does: write everything.
        _rewriteAll = true;
        ok = Connect(false, error);
    }
    if (ok) ok = WriteTransaction(error);
    if (ok) RememberJournal();
    if (_folderLock) _folderLock->Settle(ok);

    if (!ok) {
        // After a full disk or an I/O error SQLite's view of the file may stay
        // wedged; the next attempt starts from a fresh connection and writes
        // everything, so what reaches the disk is always whole.
        Disconnect();
        if (!_failing && !FolderTaken()) {
            Report(spdlog::level::warn,
                   fmt::format("Cannot save preferences to {}{}: {}; keeping changes in memory and retrying",
                               _filePath.string(),
                               foreign == Foreign::Replaced ? " (the file was deleted or replaced)" : "",
                               OneLine(error)));
        }
        _failing = true;
        return false;
    }
    while (!_unsaved.empty() && _spareUnsaved.size() < MaxSpareDirty) {
        _spareUnsaved.push_back(_unsaved.extract(_unsaved.begin()));
    }
    _unsaved.clear();
    _rewriteAll = false;
    _commitCount.fetch_add(1, std::memory_order_release);
    if (_failing) {
        // Every change kept in memory while failing is on disk now.
        _failing = false;
        Report(spdlog::level::info, fmt::format("Preferences saved to {} again; nothing was lost", _filePath.string()));
    }
    switch (foreign) {
    case Foreign::Journal:
        Report(spdlog::level::warn,
               fmt::format("The write-ahead log of {} was changed by another program while running; wrote the store "
                           "afresh from memory",
                           _filePath.string()));
        break;
    case Foreign::InPlace:
        Report(spdlog::level::warn,
               fmt::format("Preference file {} was written over by another program while running; {}wrote the "
                           "store afresh from memory",
                           _filePath.string(), aside.empty() ? "" : fmt::format("moved it to {} and ", aside)));
        break;
    case Foreign::Replaced:
        Report(spdlog::level::warn,
               fmt::format("Preference file {} was deleted or replaced while running; recreated it from memory",
                           _filePath.string()));
        break;
    case Foreign::None: break;
    }
    if (_keepBackups && std::chrono::steady_clock::now() - _lastBackup >= BackupInterval) {
        std::string why;
        if (!BackUpLocked(why)) {
            Report(spdlog::level::warn,
                   fmt::format("Cannot make the last good copy of {}: {}", _filePath.string(), OneLine(why)));
        }
    }
    return true;
}

void PrefStore::KeepBackups() {
    std::lock_guard disk(_writer->disk);
    _keepBackups = true;
    _lastBackup = std::chrono::steady_clock::now();
}

bool PrefStore::BackUp(std::string& error) {
    std::lock_guard disk(_writer->disk);
    return BackUpLocked(error);
}

bool PrefStore::BackUpLocked(std::string& error) {
    _lastBackup = std::chrono::steady_clock::now();
    if (!_db) {
        error = "the store is not open";
        return false;
    }
    // Made beside the copy and renamed over it, so the copy is always whole.
    const std::string target = BackupPath().string();
    const std::string temp = target + "-new";
    std::error_code ec;
    fs::remove(temp, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> copy(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
        return false;
    }
    // A file renamed into place once whole needs no journal of its own.
    sqlite3_exec(raw, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", _db.get(), "main");
    if (!backup) {
        error = sqlite3_errmsg(raw);
        copy.reset();
        fs::remove(temp, ec);
        return false;
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        copy.reset();
        fs::remove(temp, ec);
        return false;
    }
    copy.reset();
    // On disk before it replaces the last copy: a crash now must not leave
    // an empty one.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        error = fmt::format("cannot write {}: {}", temp, ErrnoText(errno));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = fmt::format("cannot rename {}: {}", temp, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool PrefStore::WriteTransaction(std::string& error) {
    if (!StepOnce(_begin.get())) {
        error = LastError();
        return false;
    }
    bool ok = true;
    if (_rewriteAll) {
        ok = StepOnce(_deleteAll.get());
        for (auto it = _saved.begin(); ok && it != _saved.end(); ++it) ok = WriteValue(it->first, it->second);
    } else {
        for (auto it = _unsaved.begin(); ok && it != _unsaved.end(); ++it) {
            auto found = _saved.find(*it);
            ok = found != _saved.end() ? WriteValue(found->first, found->second) : WriteDelete(*it);
        }
    }
    if (ok) ok = StepOnce(_commit.get());
    if (!ok) {
        error = LastError();
        // SQLite rolls some failures back by itself; only roll back what is open.
        if (!sqlite3_get_autocommit(_db.get())) StepOnce(_rollback.get());
    }
    return ok;
}

bool PrefStore::WriteValue(const std::string& key, const Value& value) {
    sqlite3_stmt* s = _upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
    std::visit(
        [s](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) sqlite3_bind_int64(s, 3, v);
            // SQLite would turn a NaN into NULL; the bit pattern keeps every float exactly.
            else if constexpr (std::is_same_v<T, float>) sqlite3_bind_int64(s, 3, BitCast<uint32_t>(v));
            else if constexpr (std::is_same_v<T, bool>) sqlite3_bind_int64(s, 3, v ? 1 : 0);
            else sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        },
        value);
    bool ok = StepOnce(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool PrefStore::WriteDelete(const std::string& key) {
    sqlite3_stmt* s = _delete.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    bool ok = StepOnce(s);
    sqlite3_clear_bindings(s);
    return ok;
}

bool PrefStore::StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::string PrefStore::LastError() const { return _db ? sqlite3_errmsg(_db.get()) : "no database open"; }

bool PrefStore::IsStillOurFile(bool withJournal) const {
    const FileState now = StateOf(_filePath.c_str());
    if (!now.exists || now.device != _fileDevice || now.inode != _fileInode) return false;
    if (WrittenInPlace()) return false;
    return !withJournal || JournalState() == _journal;
}

bool PrefStore::WrittenInPlace() const {
    const FileState now = StateOf(_filePath.c_str());
    if (now.size != _main.size || now.modifiedNs != _main.modifiedNs) return true;
    // The clock that stamps a write may not have moved since ours; the first
    // page, which SQLite rewrites whenever the file changes shape, must be
    // as we left it too.
    const int64_t read = ReadHeader(_headerNow, now.size);
    return read != _headerBytes ||
           std::memcmp(_headerNow.data(), _header.data(), static_cast<size_t>(std::max<int64_t>(read, 0))) != 0;
}

int64_t PrefStore::ReadHeader(std::array<unsigned char, 4096>& into, int64_t size) const {
    // Read through SQLite's own descriptor of the file: closing another one
    // of ours would drop the locks SQLite holds on it (POSIX locks belong to
    // the process and go with the first descriptor of the file closed).
    if (!_db) return -1;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(_db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return -1;
    }
    const int bytes = static_cast<int>(std::clamp<int64_t>(size, 0, static_cast<int64_t>(into.size())));
    if (bytes == 0) return 0;
    return file->pMethods->xRead(file, into.data(), bytes, 0) == SQLITE_OK ? bytes : -1;
}

PrefStore::FileState PrefStore::StateOf(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) return {};
    const int64_t modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size), modified};
}

void PrefStore::RememberJournal() {
    _journal = JournalState();
    const FileState main = StateOf(_filePath.c_str());
    // Only a checkpoint writes the file itself; a commit that did not leaves
    // its first page as it was.
    if (main != _main || _headerBytes < 0) _headerBytes = ReadHeader(_header, main.size);
    _main = main;
}

bool PrefStore::MoveChangedFileAside(std::string& aside) {
    std::string error;
    if (MoveDamagedFileAside(aside, error)) return true;
    aside.clear();
    // Left where it is, it is opened again, found damaged and moved then.
    return false;
}

bool PrefStore::Connect(bool loadValues, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(_dataDir, ec)) fs::create_directories(_dataDir, ec);
    // A folder deleted and made again is no longer the one locked: locked
    // again before anything is written into it, or, when another copy of
    // the game took it meanwhile, left to that copy for good.
    if (_folderLock && !_folderLock->Renew(error)) {
        _folderTaken.store(true, std::memory_order_release);
        Report(spdlog::level::err,
               fmt::format("{}; no longer saving here (this session's progress since then is not kept)", error));
        return false;
    }
    // A write-ahead log whose database is gone would be replayed into the new
    // file; it holds nothing worth keeping without its database.
    if (!fs::exists(_filePath, ec)) {
        fs::remove(fs::path(_filePath.string() + "-wal"), ec);
        fs::remove(fs::path(_filePath.string() + "-shm"), ec);
    }

    ConnectResult result = TryConnect(loadValues, error);
    // At start, a damaged store is replaced by its last good copy; while
    // running, memory is newer than any copy.
    bool triedBackup = !loadValues;
    while (result == ConnectResult::Damaged) {
        std::string reason = OneLine(error);
        // Closing the last connection would checkpoint a leftover write-ahead
        // log into the damaged file; it is kept exactly as it was found.
        if (_db) sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        std::string aside;
        if (!MoveDamagedFileAside(aside, error)) return false;
        bool restored = false;
        if (!triedBackup) {
            triedBackup = true;
            std::error_code copyError;
            if (fs::exists(BackupPath(), copyError)) {
                fs::copy_file(BackupPath(), _filePath, fs::copy_options::overwrite_existing, copyError);
                restored = !copyError;
            }
        }
        const std::string notice =
            restored ? fmt::format("Preference file {} is damaged ({}); moved it to {} and restored the last good copy "
                                   "{}",
                                   _filePath.string(), Log::Printable(reason), aside, BackupPath().string())
                     : fmt::format("Preference file {} is damaged ({}); moved it to {} and starting a fresh store",
                                   _filePath.string(), Log::Printable(reason), aside);
        Notice(notice);
        error.clear();
        result = TryConnect(loadValues, error);
    }
    if (result != ConnectResult::Ok) {
        error = OneLine(error);
        Disconnect();
        return false;
    }
    // The damage that was recovered from is not an error of this open.
    error.clear();

    struct stat info {};
    if (::stat(_filePath.c_str(), &info) != 0) {
        error = fmt::format("cannot inspect {}: {}", _filePath.string(), ErrnoText(errno));
        Disconnect();
        return false;
    }
    _fileDevice = static_cast<uint64_t>(info.st_dev);
    _fileInode = static_cast<uint64_t>(info.st_ino);
    _headerBytes = -1;
    RememberJournal();
    return true;
}

PrefStore::ConnectResult PrefStore::TryConnect(bool loadValues, std::string& error) {
    // SQLite opens a log it may not write read-only and says nothing until
    // the first commit fails: a whole session would be played for nothing.
    // Not blocking on a pipe put in its place.
    if (StateOf(_journalPath.c_str()).exists) {
        const int fd = ::open(_journalPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = fmt::format("its write-ahead log {} is read-only (or the system does not let us write it: {})",
                                _journalPath, ErrnoText(errno));
            return ConnectResult::Failed;
        }
        ::close(fd);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(_filePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
        return ConnectResult::Failed;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);

    // SQLite falls back to reading a file it may not write; a session played
    // on it would keep nothing.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = "the file is read-only (or the system does not let us write it)";
        return ConnectResult::Failed;
    }
    // Exclusive locking before the first read: the connection then holds the
    // file to itself for as long as it is open, so no other program (a second
    // game, the store tool, an editor) can change it under the game, and in
    // write-ahead mode SQLite keeps the log's index in this process's memory
    // instead of a shared -shm file that any other process could truncate or
    // lock under us. Nothing is mapped into memory either: a file cut short
    // by someone else then fails a read instead of raising SIGBUS.
    rc = sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = LastError();
        return ConnectResult::Failed;
    }

    // The first statement is the first read of the file, so it is also where a
    // file that is not a database shows, and where another holder of the lock does.
    const auto failedRead = [&](int code) {
        if (IsBusyCode(code)) {
            error = "the file is in use by another program";
            return ConnectResult::Failed;
        }
        return IsDamageCode(code) ? ConnectResult::Damaged : ConnectResult::Failed;
    };
    Statement check;
    if (!Prepare(check, "PRAGMA quick_check", error)) return failedRead(sqlite3_extended_errcode(raw));
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        error = LastError();
        return failedRead(rc);
    }
    auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
        error = verdict ? verdict : "integrity check failed";
        return ConnectResult::Damaged;
    }
    check.reset();

    // A database whose prefs table has another shape is not a store of ours.
    // Looked at before anything is written, so such a file is kept as found.
    Statement existing;
    if (!Prepare(existing, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", error)) {
        return IsDamageCode(sqlite3_extended_errcode(raw)) ? ConnectResult::Damaged : ConnectResult::Failed;
    }
    rc = sqlite3_step(existing.get());
    existing.reset();
    const bool hadTable = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW) {
        Statement shape;
        if (!Prepare(shape, "SELECT key, type, value FROM prefs", error)) {
            if (IsDamageCode(sqlite3_extended_errcode(raw)) || sqlite3_errcode(raw) == SQLITE_ERROR) {
                error = fmt::format("not a preference store ({})", error);
                return ConnectResult::Damaged;
            }
            return ConnectResult::Failed;
        }
    } else if (rc != SQLITE_DONE) {
        error = LastError();
        return IsDamageCode(rc) ? ConnectResult::Damaged : ConnectResult::Failed;
    }

    Statement mode;
    if (!Prepare(mode, "PRAGMA journal_mode=WAL", error)) return ConnectResult::Failed;
    rc = sqlite3_step(mode.get());
    auto modeName = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0)) : nullptr;
    if (!modeName || std::strcmp(modeName, "wal") != 0) {
        error = rc == SQLITE_ROW ? "cannot switch to write-ahead logging" : LastError();
        return IsDamageCode(rc) ? ConnectResult::Damaged : ConnectResult::Failed;
    }
    mode.reset();

    char* message = nullptr;
    // The store is a few hundred rows written every frame: a short write-ahead
    // log, checkpointed often and cut back after, keeps the files small on a
    // nearly full disk instead of letting the log grow to megabytes. The cut
    // leaves room for the 64 pages the log holds at a checkpoint, with their
    // frame headers (263,712 bytes at 4 KB pages): cut below that, the log was
    // shortened and grown again at every checkpoint.
    rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=270336",
                      nullptr, nullptr, &message);
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, SchemaSql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message ? message : LastError();
        sqlite3_free(message);
        return IsDamageCode(rc) ? ConnectResult::Damaged : ConnectResult::Failed;
    }
    if (hadTable && !RebuildWithoutPrimaryKey(error)) {
        return IsDamageCode(sqlite3_extended_errcode(raw)) ? ConnectResult::Damaged : ConnectResult::Failed;
    }

    if (!Prepare(_upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", error) ||
        !Prepare(_delete, "DELETE FROM prefs WHERE key = ?1", error) ||
        !Prepare(_deleteAll, "DELETE FROM prefs", error)) {
        error = fmt::format("not a preference store ({})", error);
        return ConnectResult::Damaged;
    }
    if (!Prepare(_begin, "BEGIN IMMEDIATE", error) || !Prepare(_commit, "COMMIT", error) ||
        !Prepare(_rollback, "ROLLBACK", error)) {
        return ConnectResult::Failed;
    }
    return loadValues ? LoadValues(error) : ConnectResult::Ok;
}

void PrefStore::Disconnect(bool checkpoint) {
    for (Statement* s : {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) s->reset();
    if (_db && !checkpoint) sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    _db.reset();
}

bool PrefStore::Prepare(Statement& statement, const char* sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK) {
        error = LastError();
        return false;
    }
    return true;
}

bool PrefStore::MoveDamagedFileAside(std::string& aside, std::string& error) {
    std::string base = _filePath.string() + ".broken-" + TimeStamp();
    aside = base;
    std::error_code ec;
    // Two breakages within a second must not overwrite the first one kept.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = fmt::format("{}-{}", base, n);
    fs::rename(_filePath, aside, ec);
    if (ec) {
        error = fmt::format("cannot move damaged file aside: {}", ec.message());
        return false;
    }
    // The journal files belong with the damaged file; left here they would be
    // replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path journal = _filePath.string() + suffix;
        if (fs::exists(journal, ec)) fs::rename(journal, aside + suffix, ec);
    }
    return true;
}

bool PrefStore::RebuildWithoutPrimaryKey(std::string& error) {
    // A prefs table made by another tool without its key as the primary key
    // takes every write as a new row: the store would read the oldest row of
    // a key at each start and lose the session.
    Statement keys;
    if (!Prepare(keys, "SELECT count(*), sum(name = 'key' AND pk = 1) FROM pragma_table_info('prefs') WHERE pk > 0",
                 error)) {
        return false;
    }
    if (sqlite3_step(keys.get()) != SQLITE_ROW) {
        error = LastError();
        return false;
    }
    const bool keyed = sqlite3_column_int(keys.get(), 0) == 1 && sqlite3_column_int(keys.get(), 1) == 1;
    keys.reset();
    if (keyed) return true;

    const auto count = [&](const char* sql) -> int64_t {
        Statement s;
        std::string ignored;
        if (!Prepare(s, sql, ignored) || sqlite3_step(s.get()) != SQLITE_ROW) return -1;
        return sqlite3_column_int64(s.get(), 0);
    };
    const int64_t rows = count("SELECT count(*) FROM prefs");
    // The newest row of a key is the one written last, so the rows are
    // copied in the order they were written and each replaces the one before.
    // Rows without a key, type or value cannot be kept in the table; they go
    // where unreadable rows go.
    const char* rebuild =
        "BEGIN IMMEDIATE;"
        " DROP TABLE IF EXISTS prefs_rebuilt;"
        " CREATE TABLE prefs_rebuilt (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
        "  WITHOUT ROWID;"
        " INSERT OR REPLACE INTO prefs_rebuilt (key, type, value) SELECT key, type, value FROM prefs"
        "  WHERE key IS NOT NULL AND type IS NOT NULL AND value IS NOT NULL ORDER BY {};"
        " CREATE TABLE IF NOT EXISTS prefs_unreadable (key, type, value, found TEXT);"
        " INSERT INTO prefs_unreadable (key, type, value, found) SELECT key, type, value, datetime('now') FROM prefs"
        "  WHERE key IS NULL OR type IS NULL OR value IS NULL;"
        " DROP TABLE prefs;"
        " ALTER TABLE prefs_rebuilt RENAME TO prefs;"
        " COMMIT";
    char* message = nullptr;
    // A table of another tool's may have no row ids to order by.
    int rc = SQLITE_ERROR;
    for (const char* order : {"rowid", "1"}) {
        rc = sqlite3_exec(_db.get(), fmt::format(fmt::runtime(rebuild), order).c_str(), nullptr, nullptr, &message);
        if (rc == SQLITE_OK) break;
        error = message ? message : LastError();
        sqlite3_free(message);
        message = nullptr;
        if (!sqlite3_get_autocommit(_db.get())) sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = fmt::format("cannot rebuild the prefs table with its primary key: {}", error);
        return false;
    }
    const std::string notice =
        fmt::format("Rebuilt the prefs table of {} with its key as the primary key, keeping the newest value of each "
                    "key ({} rows for {} keys)",
                    _filePath.string(), rows, count("SELECT count(*) FROM prefs"));
    Notice(notice);
    error.clear();
    return true;
}

namespace {
// A file full of junk must not flood the log.
constexpr int MaxNamedUnreadable = 20;
}  // namespace

PrefStore::ConnectResult PrefStore::LoadValues(std::string& error) {
    if (ConnectResult result = SetAsideUnreadableRows(error); result != ConnectResult::Ok) return result;
    Statement select;
    if (!Prepare(select, "SELECT key, type, value FROM prefs", error)) return ConnectResult::Failed;
    _saved.clear();
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        int tag = sqlite3_column_int(s, 1);
        bool isInteger = sqlite3_column_type(s, 2) == SQLITE_INTEGER;
        sqlite3_int64 number = sqlite3_column_int64(s, 2);
        std::optional<Value> value;
        switch (static_cast<PrefType>(tag)) {
        case PrefType::Int:
            if (isInteger && number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                value = Value(static_cast<int>(number));
            break;
        case PrefType::Float:
            if (isInteger && number >= 0 && number <= std::numeric_limits<uint32_t>::max())
                value = Value(BitCast<float>(static_cast<uint32_t>(number)));
            break;
        case PrefType::Bool:
            if (isInteger && (number == 0 || number == 1)) value = Value(number == 1);
            break;
        case PrefType::String:
            if (sqlite3_column_type(s, 2) == SQLITE_TEXT) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                value = Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            }
            break;
        }
        if (value && sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            _saved.emplace(std::move(key), std::move(*value));
        } else {
            // Only left here when setting it aside failed; the key reads as
            // its default, and the row was named when it was found.
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) {
        error = LastError();
        _saved.clear();
        return IsDamageCode(rc) ? ConnectResult::Damaged : ConnectResult::Failed;
    }
    if (skipped > 0) Log::Warn("Ignored {} unreadable entries in {}", skipped, _filePath.string());
    return ConnectResult::Ok;
}

PrefStore::ConnectResult PrefStore::SetAsideUnreadableRows(std::string& error) {
    // Named, so whoever edited the file by hand sees what was dropped, but
    // only by a short excerpt: a value of megabytes must not reach the log.
    const std::string find = fmt::format(
        "SELECT substr(CAST(key AS BLOB), 1, {0}), length(CAST(key AS BLOB)), quote(type),"
        " substr(CAST(value AS BLOB), 1, {0}), length(CAST(value AS BLOB)), typeof(value)"
        " FROM prefs WHERE NOT ({1})",
        Log::ExcerptBytes, ReadableRowSql);
    Statement select;
    if (!Prepare(select, find.c_str(), error)) return ConnectResult::Failed;
    const auto text = [&](int column) {
        auto data = static_cast<const char*>(sqlite3_column_blob(select.get(), column));
        return std::string(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), column)));
    };
    int found = 0;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (++found > MaxNamedUnreadable) continue;
        const auto cut = [&](int column, int lengthColumn) {
            const std::string excerpt = Log::Printable(text(column), std::string::npos);
            const auto length = sqlite3_column_int64(select.get(), lengthColumn);
            return static_cast<size_t>(length) > Log::ExcerptBytes ? fmt::format("{}... ({} bytes)", excerpt, length)
                                                                   : excerpt;
        };
        Log::Warn("set aside unreadable saved value {} (type {}, {} value): '{}'", cut(0, 1), text(2),
                  text(5), cut(3, 4));
    }
    if (rc != SQLITE_DONE) {
        error = LastError();
        return IsDamageCode(rc) ? ConnectResult::Damaged : ConnectResult::Failed;
    }
    select.reset();
    if (found == 0) return ConnectResult::Ok;

    // Moved whole into a table of their own, in one transaction: kept for
    // whoever wants to look, and never read, logged or moved again.
    const std::string move = fmt::format(
        "BEGIN IMMEDIATE;"
        " CREATE TABLE IF NOT EXISTS prefs_unreadable (key, type, value, found TEXT);"
        " INSERT INTO prefs_unreadable (key, type, value, found)"
        "  SELECT key, type, value, datetime('now') FROM prefs WHERE NOT ({0});"
        " DELETE FROM prefs WHERE NOT ({0});"
        " COMMIT",
        ReadableRowSql);
    char* message = nullptr;
    rc = sqlite3_exec(_db.get(), move.c_str(), nullptr, nullptr, &message);
    std::string why = message ? message : LastError();
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(_db.get())) sqlite3_exec(_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (IsDamageCode(rc)) {
            error = why;
            return ConnectResult::Damaged;
        }
        // They stay where they are and read as their defaults; the next start tries again.
        Log::Warn("cannot set aside {} unreadable entries in {}: {}", found, _filePath.string(), why);
        return ConnectResult::Ok;
    }
    const std::string notice = fmt::format("Set aside {} unreadable saved values of {} into its table prefs_unreadable",
                                           found, _filePath.string());
    Log::Warn("{}", notice);
    _notices.push_back(notice);
    return ConnectResult::Ok;
}

}  // namespace engine
