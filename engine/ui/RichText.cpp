/*
 * Splits marked-up text into a list of styled runs. Parse walks the characters, hands ordinary
 * ones to a RunBuilder and offers bracketed pieces to ApplyTag, which changes the builder's style
 * or refuses, leaving the piece in the text as written. The builder holds characters in a pending
 * string and closes them into a run before the style changes, so they keep the style they were
 * read in. Plain uses the same builder without tags, and VisibleText joins the parsed runs again.
 */
#include "engine/ui/RichText.h"

#include "engine/core/FromChars.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Strips one pair of matching quotes and returns anything else unchanged. The size check keeps a
// lone quote character from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Names are compared exactly, so "Red" is not found.
constexpr std::array<NamedColor, 20> kNamedColors{{
    {"red", 0xff0000},    {"green", 0x008000},   {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"white", 0xffffff},
    {"black", 0x000000},  {"orange", 0xffa500},  {"cyan", 0x00ffff},  {"aqua", 0x00ffff},   {"magenta", 0xff00ff},
    {"grey", 0x808080},   {"gray", 0x808080},    {"lime", 0x00ff00},  {"brown", 0xa52a2a},  {"purple", 0x800080},
    {"silver", 0xc0c0c0}, {"navy", 0x000080},    {"teal", 0x008080},  {"maroon", 0x800000}, {"olive", 0x808000},
}};

// Builds runs while walking the markup: each style change closes the run so far.
class RunBuilder {
public:
    RunBuilder(Color color, float size, bool bold) : _baseColor(color), _baseSize(size), _baseBold(bold) {}

    void Append(char c) { _pending.push_back(c); }
    void Append(std::string_view s) { _pending.append(s); }

    // The break goes on the pending text, else on the last run if a tag has already closed it,
    // else on a new empty run. "a\n\nb" gives "a" with a break, "" with a break, then "b".
    void LineBreak() {
        if (!_pending.empty()) {
            Flush(true);
        } else if (!_runs.empty() && !_runs.back().lineBreak) {
            _runs.back().lineBreak = true;
        } else {
            // An empty line still has the height of the style it is in.
            _runs.push_back(TextRun{"", CurrentColor(), CurrentSize(), CurrentBold(), true});
        }
    }

    void PushColor(Color c) {
        Flush(false);
        _colors.push_back(c);
    }
    // False when no colour is open, which makes Parse show the stray closing tag as text. Colour,
    // size and bold are tracked separately, so their tags may overlap without being properly
    // nested.
    bool PopColor() {
        if (_colors.empty()) return false;
        Flush(false);
        _colors.pop_back();
        return true;
    }
    void PushSize(float s) {
        Flush(false);
        _sizes.push_back(s);
    }
    bool PopSize() {
        if (_sizes.empty()) return false;
        Flush(false);
        _sizes.pop_back();
        return true;
    }
    void PushBold() {
        Flush(false);
        // A depth rather than a flag: after two opening tags, one closing tag still leaves the
        // text bold.
        ++_boldDepth;
    }
    bool PopBold() {
        if (_boldDepth == 0) return false;
        Flush(false);
        --_boldDepth;
        return true;
    }

    std::vector<TextRun> Finish() {
        Flush(false);
        // A final line break opens an empty last line; keep it so the line count is right.
        if (!_runs.empty() && _runs.back().lineBreak) {
            _runs.push_back(TextRun{"", CurrentColor(), CurrentSize(), CurrentBold(), false});
        }
        // A member is not moved by a plain return, hence the explicit move. It empties the
        // builder's result, so Finish is the last call on it.
        return std::move(_runs);
    }

private:
    Color CurrentColor() const { return _colors.empty() ? _baseColor : _colors.back(); }
    float CurrentSize() const { return _sizes.empty() ? _baseSize : _sizes.back(); }
    // Tags can add bold but not take away a bold base style.
    bool CurrentBold() const { return _baseBold || _boldDepth > 0; }

    void Flush(bool lineBreak) {
        // Adjacent tags with no text between them therefore leave no empty runs.
        if (_pending.empty()) return;
        _runs.push_back(TextRun{std::move(_pending), CurrentColor(), CurrentSize(), CurrentBold(), lineBreak});
        // A moved-from string has unspecified contents; clearing it makes it reliably empty for
        // the next run.
        _pending.clear();
    }

    Color _baseColor;
    float _baseSize;
    bool _baseBold;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
    int _boldDepth = 0;
    std::string _pending;
    std::vector<TextRun> _runs;
};

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float value = 0.0f;
    auto [end, ec] = FromChars(v.data(), v.data() + v.size(), value);
    // The number must use up the whole text, so trailing characters make it fail. The negated
    // comparison also rejects NaN, which "value <= 0" would let through.
    if (ec != std::errc{} || end != v.data() + v.size() || !(value > 0.0f)) return std::nullopt;
    return value;
}

// Applies one tag (the text between '<' and '>'); false when it is not markup.
bool ApplyTag(std::string_view tag, RunBuilder& out) {
    if (tag == "b") {
        out.PushBold();
        return true;
    }
    if (tag == "/b") return out.PopBold();
    if (tag == "/color") return out.PopColor();
    if (tag == "/size") return out.PopSize();
    if (tag.starts_with("color=")) {
        auto color = RichText::ParseColor(tag.substr(6));
        if (!color) return false;
        out.PushColor(*color);
        return true;
    }
    if (tag.starts_with("size=")) {
        auto size = ParseSize(tag.substr(5));
        if (!size) return false;
        out.PushSize(*size);
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    value = Unquote(value);
    if (value.empty()) return std::nullopt;
    if (value.front() != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (named.name == value) return Color::Hex(named.rgb);
        }
        return std::nullopt;
    }
    std::string_view hex = value.substr(1);
    // Both lengths are even, so hex[i + 1] stays in range below, and eight digits just fill the
    // four bytes.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits mean opaque: "#ff8000" gives 255, 8 * 16 + 0 = 128, 0 and
    // 255.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto hi = HexDigit(hex[i]);
        auto lo = HexDigit(hex[i + 1]);
        if (!hi || !lo) return std::nullopt;
        bytes[i / 2] = *hi * 16 + *lo;
    }
    return Color{static_cast<float>(bytes[0]) / 255.0f, static_cast<float>(bytes[1]) / 255.0f,
                 static_cast<float>(bytes[2]) / 255.0f, static_cast<float>(bytes[3]) / 255.0f};
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, float baseSize, bool baseBold) {
    RunBuilder out(baseColor, baseSize, baseBold);
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            out.LineBreak();
            ++i;
        } else if (c == '\r') {
            // Dropped, so "\r\n" counts as a single break.
            ++i;
        } else if (c == '<') {
            // In "a < b<b>c" the first '<' meets another '<' before any '>', so it stays text and
            // the second one opens the tag. ApplyTag has to come last in the condition, as it
            // already changes the builder.
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A '<' with no '>' before the next '<' cannot open a tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                ApplyTag(text.substr(i + 1, close - i - 1), out)) {
                i = close + 1;
            } else {
                // Only the bracket is consumed here; the rest of a refused tag follows as ordinary
                // characters, so "<x>" shows up whole.
                out.Append('<');
                ++i;
            }
        } else {
            out.Append(c);
            ++i;
        }
    }
    return out.Finish();
}

// Treats line breaks as Parse does, but keeps every '<' as a visible character.
std::vector<TextRun> RichText::Plain(std::string_view text, Color baseColor, float baseSize, bool baseBold) {
    RunBuilder out(baseColor, baseSize, baseBold);
    for (char c : text) {
        if (c == '\n') {
            out.LineBreak();
        } else if (c != '\r') {
            out.Append(c);
        }
    }
    return out.Finish();
}

std::string RichText::VisibleText(std::string_view text) {
    std::string visible;
    // The style passed here has no effect on the result, since only the text and the breaks are
    // read.
    for (const TextRun& run : Parse(text, Color::White(), 32.0f, false)) {
        visible += run.text;
        if (run.lineBreak) visible += '\n';
    }
    return visible;
}

}  // namespace engine
