/*
 * Collects the keys that change in the store and turns them into numbered batches for the browser.
 * The store's listener fills `_changed`; TakeBatch reads those keys' current values, empties the
 * set and advances `_sent`; Finished then either raises `_saved` or schedules a full rewrite.
 * Restore goes the other way, and its writes are kept out of the set.
 */
#include "engine/prefs/WebPrefsMirror.h"

#include "engine/core/BitCast.h"

#include <cmath>
#include <limits>

namespace engine {

WebPrefsMirror::WebPrefsMirror(PrefStore& store) : _store(store) {
    _store.SetChangeListener([this](const std::string& key) {
        // While a full rewrite is pending, single keys need no tracking, since TakeBatch will list
        // the whole store.
        if (!_restoring && !_replaceAll) _changed.insert(key);
    });
}

WebPrefsMirror::~WebPrefsMirror() { _store.SetChangeListener({}); }

bool WebPrefsMirror::Restore(std::string_view key, int type, double number, std::string_view text) {
    // Must pass before the casts below: converting a NaN or out-of-range double to an integer is
    // undefined.
    const auto whole = [number](double low, double high) {
        return std::isfinite(number) && std::floor(number) == number && number >= low && number <= high;
    };
    _restoring = true;
    bool ok = true;
    switch (type) {
    case static_cast<int>(PrefType::Int):
        ok = whole(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        if (ok) _store.SetInt(key, static_cast<int>(number));
        break;
    case static_cast<int>(PrefType::Float):
        // The number is the float's bit pattern, so 1.0f arrives as 1065353216, and a negative or
        // fractional number is refused.
        ok = whole(0, std::numeric_limits<uint32_t>::max());
        if (ok) _store.SetFloat(key, BitCast<float>(static_cast<uint32_t>(number)));
        break;
    case static_cast<int>(PrefType::Bool):
        ok = number == 0 || number == 1;
        if (ok) _store.SetBool(key, number == 1);
        break;
    case static_cast<int>(PrefType::String):
        _store.SetString(key, text);
        break;
    default:
        ok = false;
    }
    _restoring = false;
    return ok;
}

WebPrefsMirror::Record WebPrefsMirror::MakeRecord(const std::string& key) const {
    Record record{.key = key};
    const std::optional<PrefEntry> entry = _store.Find(key);
    if (!entry) {
        record.deleted = true;
        return record;
    }
    record.type = entry->type;
    switch (entry->type) {
    case PrefType::Int: record.number = _store.GetInt(key, 0); break;
    // The bits, not the digits: every float comes back exactly, NaN and -0 included.
    case PrefType::Float: record.number = BitCast<uint32_t>(_store.GetFloat(key, 0)); break;
    case PrefType::Bool: record.number = _store.GetBool(key, false) ? 1 : 0; break;
    case PrefType::String: record.text = entry->text; break;
    }
    return record;
}

WebPrefsMirror::Batch WebPrefsMirror::TakeBatch() {
    Batch batch;
    if (!HasChanges()) return batch;
    // Numbering starts at 1, so sequence 0 marks an empty batch.
    batch.sequence = ++_sent;
    batch.replaceAll = _replaceAll;
    if (_replaceAll) {
        for (const PrefEntry& entry : _store.List()) batch.records.push_back(MakeRecord(entry.key));
    } else {
        batch.records.reserve(_changed.size());
        for (const std::string& key : _changed) batch.records.push_back(MakeRecord(key));
    }
    // Emptied on taking, not on finishing, so a key changed while this batch is under way goes
    // into the next one.
    _changed.clear();
    _replaceAll = false;
    return batch;
}

void WebPrefsMirror::Finished(uint64_t sequence, bool failed) {
    if (failed) {
        // Which of its records arrived is unknown, and the keys of the
        // batches before it may have gone with the storage.
        _replaceAll = true;
        _changed.clear();
        return;
    }
    // If batch 1 fails and its replacement, batch 2, succeeds, `_saved` goes straight from 0 to 2.
    if (sequence > _saved && sequence <= _sent) _saved = sequence;
}

}  // namespace engine
