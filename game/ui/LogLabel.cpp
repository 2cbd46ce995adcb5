#include "game/ui/LogLabel.h"

#include "engine/ui/Text.h"

#include <string>

namespace game {

void AppendToLogLabel(engine::Text& label, std::string_view text) {
    std::string all = label.GetText();
    all.append(text);
    if (all.size() > LogLabelLimit) {
        size_t cut = all.size() - LogLabelLimit;
        // Never cut a Korean character in half: skip UTF-8 continuation bytes.
        while (cut < all.size() && (static_cast<unsigned char>(all[cut]) & 0xC0u) == 0x80u) ++cut;
        all.erase(0, cut);
    }
    label.SetText(std::move(all));
}

}  // namespace game
