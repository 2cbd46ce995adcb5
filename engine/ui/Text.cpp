#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine {

Text::Text() { raycastTarget = false; }

void Text::Changed() { ++_version; }

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Changed();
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
    if (_runsVersion != _version) {
        _runs = _richText ? RichText::Parse(_text, _color, _fontSize, _bold)
                          : RichText::Plain(_text, _color, _fontSize, _bold);
        _runsVersion = _version;
    }
    return _runs;
}

std::string Text::VisibleText() const { return _richText ? RichText::VisibleText(_text) : _text; }

}  // namespace engine
