#pragma once

#include <string>
#include <string_view>

namespace engine {

class PrefStore;

// The preference store as the game sees it: one store for the whole process,
// reached without passing it around. The application attaches the store it
// opened; with none attached, reads give their defaults and writes are dropped.
class Prefs {
public:
    Prefs() = delete;

    // nullptr detaches. The store must outlive its attachment.
    static void Attach(PrefStore* store);
    static PrefStore* Store() { return _store; }

    static int GetInt(std::string_view key, int def);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def);
    static void SetFloat(std::string_view key, float value);
    static bool GetBool(std::string_view key, bool def);
    static void SetBool(std::string_view key, bool value);
    static std::string GetString(std::string_view key, std::string_view def);
    // The stored text without a copy, valid until the next write: for reads
    // made every frame or every second.
    static std::string_view PeekString(std::string_view key, std::string_view def);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

private:
    // Whether a store is there to take a write; the first dropped write is logged.
    static bool Writable(std::string_view key);

    static inline PrefStore* _store = nullptr;
    static inline bool _warnedDetached = false;
};

}  // namespace engine
