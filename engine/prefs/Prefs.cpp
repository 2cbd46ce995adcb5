/*
 * Forwards static calls to the one attached PrefStore. Reads test the pointer themselves and fall
 * back to the caller's default, while writes go through Writable first, which decides whether the
 * pointer may be used. The pointer is not owned, and nothing here commits: a write stays pending
 * in the store until its Commit is called.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

void Prefs::Attach(PrefStore* store) {
    _store = store;
    // Rearmed by each attach or detach, so a later spell without a store logs its first dropped
    // write again.
    _warnedDetached = false;
}

bool Prefs::Writable(std::string_view key) {
    if (_store) return true;
    if (!_warnedDetached) {
        Log::Warn("No preference store attached; dropping the write of \"{}\" and any further writes", key);
        _warnedDetached = true;
    }
    return false;
}

int Prefs::GetInt(std::string_view key, int def) { return _store ? _store->GetInt(key, def) : def; }

void Prefs::SetInt(std::string_view key, int value) {
    if (Writable(key)) _store->SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float def) { return _store ? _store->GetFloat(key, def) : def; }

void Prefs::SetFloat(std::string_view key, float value) {
    if (Writable(key)) _store->SetFloat(key, value);
}

bool Prefs::GetBool(std::string_view key, bool def) { return _store ? _store->GetBool(key, def) : def; }

void Prefs::SetBool(std::string_view key, bool value) {
    if (Writable(key)) _store->SetBool(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return _store ? _store->GetString(key, def) : std::string(def);
}

// With no store the result is the caller's own `def` view, valid only while the text behind it
// lives.
std::string_view Prefs::PeekString(std::string_view key, std::string_view def) {
    return _store ? _store->PeekString(key, def) : def;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (Writable(key)) _store->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return _store && _store->HasKey(key); }

void Prefs::DeleteKey(std::string_view key) {
    if (Writable(key)) _store->DeleteKey(key);
}

}  // namespace engine
