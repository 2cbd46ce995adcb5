#pragma once

#include <bitset>

namespace engine {

enum class KeyCode { Escape, F11, Count };

// Keys as the game reads them: a press made by the platform (or a script)
// before a frame is seen as "down" by every Update of that frame only.
class Input {
public:
    Input() = delete;

    static bool GetKeyDown(KeyCode key) { return _down.test(Index(key)); }

    // The platform layer reports a press; it shows in the next frame.
    static void PressKey(KeyCode key) { _pending.set(Index(key)); }
    // Called by the engine at the start of each frame.
    static void BeginFrame() {
        _down = _pending;
        _pending.reset();
    }
    static void Reset() {
        _down.reset();
        _pending.reset();
    }

private:
    static constexpr size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static inline std::bitset<static_cast<size_t>(KeyCode::Count)> _down;
    static inline std::bitset<static_cast<size_t>(KeyCode::Count)> _pending;
};

}  // namespace engine
