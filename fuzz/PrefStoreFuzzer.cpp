// A store file whose rows hold arbitrary keys, type tags and values, as a
// damaged disk or a hand edit leaves it. The input is cut into rows; each row
// goes into the prefs table with whatever SQLite storage class the input
// picks. Opening must either refuse with a reason or give a store whose every
// entry reads back with every typed read; a commit and a reopen must then
// give exactly the same entries.

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the fuzz input front to back; past the end it yields zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool Empty() const { return _pos >= _size; }
    uint8_t Byte() { return _pos < _size ? _data[_pos++] : 0; }
    int64_t Int64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return static_cast<int64_t>(v);
    }
    std::string Bytes(size_t most) {
        const size_t n = std::min<size_t>(Byte() % (most + 1), _size - std::min(_pos, _size));
        std::string s(reinterpret_cast<const char*>(_data + _pos), n);
        _pos += n;
        return s;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

// Binds one value of the storage class the input picks.
void BindAny(sqlite3_stmt* s, int column, Input& in) {
    switch (in.Byte() % 6) {
    case 0: sqlite3_bind_int64(s, column, in.Int64()); break;
    case 1: sqlite3_bind_int64(s, column, static_cast<int8_t>(in.Byte())); break;
    case 2: {
        const int64_t bits = in.Int64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(s, column, d);
        break;
    }
    case 3: {
        const std::string text = in.Bytes(40);
        sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 4: {
        const std::string blob = in.Bytes(40);
        sqlite3_bind_blob(s, column, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(s, column); break;
    }
}

bool BuildStore(const fs::path& file, Input& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // The store's own shape, or a looser one that also lets NULLs and
    // duplicate keys in, as an older or foreign writer might.
    const char* schema = in.Byte() % 4 == 0
                             ? "CREATE TABLE prefs (key, type, value)"
                             : "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                               " value NOT NULL) WITHOUT ROWID";
    bool ok = sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int row = 0; ok && row < 64 && !in.Empty(); ++row) {
        // Keys are mostly short text, the type tag mostly a small integer.
        if (in.Byte() % 8 == 0) BindAny(insert, 1, in);
        else {
            const std::string key = in.Bytes(24);
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        if (in.Byte() % 8 == 0) BindAny(insert, 2, in);
        else sqlite3_bind_int(insert, 2, in.Byte() % 5);
        BindAny(insert, 3, in);
        sqlite3_step(insert);  // a refused row is simply not there
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

void ReadEverything(const engine::PrefStore& store) {
    for (const engine::PrefEntry& entry : store.List()) {
        (void)store.GetInt(entry.key, 0);
        (void)store.GetFloat(entry.key, 0.0f);
        (void)store.GetBool(entry.key, false);
        (void)store.GetString(entry.key, "");
        const auto found = store.Find(entry.key);
        if (!found || *found != entry) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        engine::Log::Init(false);
        fs::path d = fs::temp_directory_path() / ("townguard-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);

    Input in(data, size);
    if (!BuildStore(dir / engine::PrefStore::FileName, in)) return 0;

    std::string error;
    std::vector<engine::PrefEntry> loaded;
    {
        auto store = engine::PrefStore::Open(dir, error);
        if (!store) {
            if (error.empty()) std::abort();
            return 0;
        }
        ReadEverything(*store);
        loaded = store->List();
        store->SetInt("Key_FuzzMark", 1);
        if (!store->Commit()) std::abort();
    }
    auto again = engine::PrefStore::Open(dir, error);
    if (!again) std::abort();
    ReadEverything(*again);
    std::vector<engine::PrefEntry> reread = again->List();
    std::erase_if(reread, [](const engine::PrefEntry& e) { return e.key == "Key_FuzzMark"; });
    std::erase_if(loaded, [](const engine::PrefEntry& e) { return e.key == "Key_FuzzMark"; });
    if (reread != loaded) std::abort();
    return 0;
}
