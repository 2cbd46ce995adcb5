// Arbitrary text as a play script: the parser accepts or names the bad line,
// never reads out of bounds, and every accepted action can describe itself.

#include "engine/script/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = engine::Script::Parse(text, error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const engine::ScriptAction& action : script->Actions()) {
        if (action.line < 1) std::abort();
        (void)action.Describe();
    }
    return 0;
}
