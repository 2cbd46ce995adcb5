#pragma once

#include "engine/core/Color.h"
#include "engine/core/Recycler.h"
#include "engine/i18n/Message.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A label drawn inside the object's rectangle. Every change bumps Version(),
// so a renderer, which keeps its pictures by the label's id, re-rasterises
// the label only when it really changed.
// A label given Messages (SetMessage, AppendMessage) keeps them and formats
// them again when the player's language changes, at its next read: nothing
// has to walk the scene to re-translate it. SetText shows a text as it is.
// Not a pointer target unless raycastTarget is switched on.
class Text : public Graphic {
public:
    enum class TextAlign { Left, Center, Right };

    Text();

    // Takes a view so a label set every frame to the text it already shows
    // (a literal, or another label's text) costs no temporary string.
    void SetText(std::string_view text);
    // The message in the current language, and again in each language chosen later.
    // The same message again leaves the label as it is.
    void SetMessage(const Message& message);
    void SetMessage(Message&& message);
    // SetMessage(Message(id, args...)), without making the Message: a label
    // set again to what it shows is left as it is, and one whose numbers
    // changed takes them into the room its message and text had.
    template <class... Args>
    void SetTranslated(std::string_view id, Args&&... args) {
        if (_messages.size() == 1 && _messages.front().Is(id, args...)) return;
        if (_messages.size() != 1) {
            _messages.clear();
            _messages.emplace_back();
        }
        _messages.front().Assign(id, std::forward<Args>(args)...);
        Reformat();
    }
    // Adds a message after the text shown, with no separator (a log of
    // messages); a text set with SetText stays in front, as it is.
    void AppendMessage(Message message);
    // What the label is made of: empty when it shows a plain SetText text.
    std::span<const Message> Messages() const { return _messages; }
    // Replaces them (to drop the oldest of a long log).
    void SetMessages(std::vector<Message> messages);
    const std::string& GetText() const;
    // Line height in canvas units.
    void SetFontSize(float size);
    float GetFontSize() const { return _fontSize; }
    void SetColor(Color color);
    Color GetColor() const { return _color; }
    void SetBold(bool bold);
    bool IsBold() const { return _bold; }
    void SetRichText(bool rich);
    bool IsRichText() const { return _richText; }
    // Horizontal placement in the rectangle; lines are always centred vertically.
    void SetAlignment(TextAlign align);
    TextAlign GetAlignment() const { return _alignment; }
    // Wrap at the rectangle's width.
    void SetWrap(bool wrap);
    bool Wraps() const { return _wrap; }

    // Counts this label's changes (1 when made).
    uint64_t Version() const;
    // The text split into styled runs (markup applied when rich text is on).
    const std::vector<TextRun>& Runs() const;
    // The text without markup, as a reader sees it.
    std::string VisibleText() const;

private:
    void Changed();
    // Formats the messages into _text when the language changed since.
    void Refresh() const;
    void Reformat() const;

    // On recycled blocks, like the label itself: a label made in a running
    // battle (a flying amount) takes nothing from the heap for its message.
    std::vector<Message, RecyclingAllocator<Message>> _messages;
    mutable uint64_t _generation = 0;  // the translator's generation _text was formatted at
    mutable std::string _text;
    float _fontSize = 32.0f;
    Color _color = Color::White();
    bool _bold = false;
    bool _richText = true;
    TextAlign _alignment = TextAlign::Center;
    bool _wrap = false;
    mutable uint64_t _version = 1;
    mutable std::vector<TextRun> _runs;
    mutable uint64_t _runsVersion = 0;  // the version _runs were parsed at
};

}  // namespace engine
