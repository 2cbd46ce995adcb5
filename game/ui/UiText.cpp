#include "game/ui/UiText.h"

#include "engine/ui/Text.h"

namespace game {

void UiText::ShowOn(engine::Text& label) const {
    // A plain text stays a plain text: a label set every frame to a number
    // keeps comparing strings, not formatting messages.
    if (_message.IsLiteral()) {
        label.SetText(_message.Id());
    } else {
        label.SetMessage(_message);
    }
}

}  // namespace game
