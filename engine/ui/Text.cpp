/*
 * Keeps a label's text, style and styled runs in step with one version counter. Plain text is
 * stored directly, while messages are kept and formatted into the same string. Reads that depend
 * on the text first call Refresh, which formats the messages again if the translator's generation
 * has moved on. Setters and Reformat raise the version on a change, and Runs compares it with its
 * own to decide whether to parse again.
 */
#include "engine/ui/Text.h"

#include "engine/i18n/Translator.h"
#include "engine/ui/RichText.h"

#include <iterator>

namespace engine {

Text::Text() { raycastTarget = false; }

void Text::Changed() { ++_version; }

void Text::SetText(std::string_view text) {
    // With messages held, even an equal text must go on, or the label would still follow the
    // language.
    if (_messages.empty() && text == _text) return;
    _messages.clear();
    _text.assign(text);
    Changed();
}

void Text::SetMessage(const Message& message) {
    if (_messages.size() == 1) {
        // Skipping Reformat is fine after a language change too: the next read's Refresh catches
        // it.
        if (_messages.front() == message) return;
        _messages.front() = message;
    } else {
        _messages.clear();
        _messages.push_back(message);
    }
    Reformat();
}

void Text::SetMessage(Message&& message) {
    if (_messages.size() == 1) {
        if (_messages.front() == message) return;
        _messages.front() = std::move(message);
    } else {
        _messages.clear();
        _messages.push_back(std::move(message));
    }
    Reformat();
}

void Text::AppendMessage(Message message) {
    // Reformat rebuilds the text from messages alone, so plain text must become one first: "A"
    // plus a message giving "B" yields "AB".
    if (_messages.empty() && !_text.empty()) _messages.push_back(Message::Literal(_text));
    _messages.push_back(std::move(message));
    Reformat();
}

void Text::SetMessages(std::vector<Message> messages) {
    // Moved one by one because the two vectors use different allocators. An empty list leaves an
    // empty text.
    _messages.assign(std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    Reformat();
}

void Text::Reformat() const {
    // Formatted into a string kept for it and compared there: a label whose
    // text did not change keeps its own untouched, and one that did takes
    // the new text into the room it had.
    thread_local std::string formatted;
    formatted.clear();
    for (const Message& m : _messages) m.FormatTo(formatted);
    // Recorded before the early return; otherwise an unchanged text would be formatted again at
    // every read.
    _generation = Translator::Generation();
    if (formatted == _text) return;
    _text.assign(formatted);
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
    // Versions start at 1 and _runsVersion at 0, so the first call always parses.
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
