#include "engine/ui/Text.h"

#include "engine/i18n/Translator.h"
#include "engine/ui/RichText.h"

namespace engine {

Text::Text() { raycastTarget = false; }

void Text::Changed() { ++_version; }

void Text::SetText(std::string_view text) {
    if (_messages.empty() && text == _text) return;
    _messages.clear();
    _text.assign(text);
    Changed();
}

void Text::SetMessage(Message message) {
    _messages.clear();
    _messages.push_back(std::move(message));
    Reformat();
}

void Text::AppendMessage(Message message) {
    if (_messages.empty() && !_text.empty()) _messages.push_back(Message::Literal(_text));
    _messages.push_back(std::move(message));
    Reformat();
}

void Text::SetMessages(std::vector<Message> messages) {
    _messages = std::move(messages);
    Reformat();
}

void Text::Reformat() const {
    std::string text;
    for (const Message& m : _messages) text += m.Format();
    _generation = Translator::Generation();
    if (text == _text) return;
    _text = std::move(text);
    ++_version;
}

void Text::Refresh() const {
    if (!_messages.empty() && _generation != Translator::Generation()) Reformat();
}

const std::string& Text::GetText() const {
    Refresh();
    return _text;
}

uint64_t Text::Version() const {
    Refresh();
    return _version;
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}

void Text::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    Changed();
}

void Text::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    Changed();
}

void Text::SetRichText(bool rich) {
    if (rich == _richText) return;
    _richText = rich;
    Changed();
}

void Text::SetAlignment(TextAlign align) {
    if (align == _alignment) return;
    _alignment = align;
    Changed();
}

void Text::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    Changed();
}

const std::vector<TextRun>& Text::Runs() const {
    Refresh();
    if (_runsVersion != _version) {
        _runs = _richText ? RichText::Parse(_text, _color, _fontSize, _bold)
                          : RichText::Plain(_text, _color, _fontSize, _bold);
        _runsVersion = _version;
    }
    return _runs;
}

std::string Text::VisibleText() const {
    Refresh();
    return _richText ? RichText::VisibleText(_text) : _text;
}

}  // namespace engine
