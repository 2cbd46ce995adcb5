#pragma once

#include "engine/i18n/Message.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Text;
}

namespace game {

// What a piece of the interface kit shows. A Message (its Korean the message
// id) is shown in the player's language, and again in each language chosen
// later; a plain string (an amount, a count) is shown as it is, in every
// language.
class UiText {
public:
    UiText(engine::Message message) : _message(std::move(message)) {}
    UiText(std::string_view text) : _message(engine::Message::Literal(text)) {}
    UiText(const char* text) : UiText(std::string_view(text)) {}
    UiText(const std::string& text) : UiText(std::string_view(text)) {}

    // Puts the text on `label`.
    void ShowOn(engine::Text& label) const;

private:
    engine::Message _message;
};

}  // namespace game
