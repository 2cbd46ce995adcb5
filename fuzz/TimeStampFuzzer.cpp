// Arbitrary text as a stored boost end moment: the reader must refuse or
// accept it without undefined behaviour, and whatever it accepts must write
// back as a stamp it reads again.

#include "engine/core/Log.h"
#include "game/core/TimeManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::Init(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto time = game::TimeManager::DecodeTimeStamp(text);
    if (!time) return 0;
    (void)game::TimeManager::FormatTime(*time);
    const std::string again = game::TimeManager::EncodeTimeStamp(*time);
    const auto reread = game::TimeManager::DecodeTimeStamp(again);
    if (!reread) std::abort();
    (void)game::TimeManager::FormatTime(*reread);
    return 0;
}
