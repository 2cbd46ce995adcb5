#pragma once

#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The browser's copy of the preference store: one IndexedDB record per key,
// so that a frame's commit writes the few keys it changed instead of the
// whole store. The page reads every record back at start (Restore), and after
// each frame the program takes the keys changed since the last batch, with
// their values as they are now, and hands them to the page in one
// transaction. The page's storage is not the program's to trust: a batch that
// fails (storage cleared, quota, a closed connection) makes the next one
// replace every record, so what the browser holds is always whole.
//
// Knows nothing of the browser itself; app/web moves the batches.
class WebPrefsMirror {
public:
    // One key as the browser keeps it: `number` is an int, a float's bit
    // pattern or a bool as 0 or 1; `text` a string's value.
    struct Record {
        std::string key;
        bool deleted = false;
        PrefType type = PrefType::Int;
        double number = 0;
        std::string text{};

        bool operator==(const Record&) const = default;
    };
    struct Batch {
        uint64_t sequence = 0;
        // Clear the browser's records first: after a failure they may hold
        // anything.
        bool replaceAll = false;
        std::vector<Record> records;
    };

    // Listens to the store until destroyed; the store must outlive it.
    explicit WebPrefsMirror(PrefStore& store);
    ~WebPrefsMirror();
    WebPrefsMirror(const WebPrefsMirror&) = delete;
    WebPrefsMirror& operator=(const WebPrefsMirror&) = delete;

    // A record read back from the browser at start: put into the store and
    // not sent back. False (and nothing stored) for a record no store of ours
    // writes: an unknown type, or a number out of its type's range.
    bool Restore(std::string_view key, int type, double number, std::string_view text);

    bool HasChanges() const { return _replaceAll || !_changed.empty(); }
    // The changes since the last batch, sorted by key; empty when none.
    Batch TakeBatch();
    // The browser finished batch `sequence`, in the order they were taken.
    void Finished(uint64_t sequence, bool failed);
    // The next batch writes every key afresh (the browser's copy is gone or
    // was never read).
    void ReplaceAll() { _replaceAll = true; }

    uint64_t Sent() const { return _sent; }
    // The last batch the browser wrote; after a failed one that is not yet
    // everything, which AllSaved tells.
    uint64_t Saved() const { return _saved; }
    // Everything the store holds is in the browser.
    bool AllSaved() const { return !HasChanges() && _saved == _sent; }

private:
    Record MakeRecord(const std::string& key) const;

    PrefStore& _store;
    std::set<std::string, std::less<>> _changed;
    bool _replaceAll = false;
    bool _restoring = false;
    uint64_t _sent = 0;
    uint64_t _saved = 0;
};

}  // namespace engine
