/*
 * Checks how marked-up text becomes a list of styled runs, and how the Text component keeps its
 * runs and version in step with its settings. The parse cases compare whole TextRun lists, so
 * text, colour, size, weight and line breaks must match together. Further tests cover a different
 * base style, the tag-free Plain path and VisibleText. The last test changes one Text property at
 * a time and watches the version, which stands for whether cached results are still good.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr Color kBase = Color::White();
constexpr float kSize = 32.0f;
constexpr Color kRed = Color::Hex(0xff0000);
constexpr Color kGold = Color::Hex(0xffd700);

// The defaults are the base style the parse cases use, so a case names only what differs. The
// arguments are positional: a bold run has to repeat colour and size first, and a line break needs
// bold as well.
TextRun MakeRun(std::string text, Color color = kBase, float size = kSize, bool bold = false, bool lineBreak = false) {
    return TextRun{std::move(text), color, size, bold, lineBreak};
}

struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> expected;
};

// A failure names the case, not the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, SplitsIntoStyledRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().markup, kBase, kSize, false), GetParam().expected);
}

// A closing tag restores the enclosing style: in Nesting, d is back to the base size but still
// red, because only the size and bold tags have closed. A tag that cannot be understood stays as
// text and does not split the run around it. A newline sets lineBreak on the run it ends instead
// of appearing in the text, so "a\n" gives "a" with a break and then an empty run for the second
// line. Two hex digits after the colour are alpha: 80 is 128, hence 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"PlainText", "Gold 120", {MakeRun("Gold 120")}},
        ParseCase{"HexColour", "a<color=#ffd700>b</color>c", {MakeRun("a"), MakeRun("b", kGold), MakeRun("c")}},
        ParseCase{"HexColourWithAlpha", "<color=#ff000080>x</color>", {MakeRun("x", Color::Hex(0xff0000, 128.0f / 255.0f))}},
        ParseCase{"NamedColour", "<color=red>x</color><color=orange>y</color>",
                  {MakeRun("x", kRed), MakeRun("y", Color::Hex(0xffa500))}},
        ParseCase{"QuotedColour", "<color=\"#ff0000\">x</color>", {MakeRun("x", kRed)}},
        ParseCase{"Size", "<size=48>big</size> small", {MakeRun("big", kBase, 48), MakeRun(" small")}},
        ParseCase{"Bold", "<b>x</b>y", {MakeRun("x", kBase, kSize, true), MakeRun("y")}},
        ParseCase{"Nesting", "<color=red>a<size=20>b<b>c</b></size>d</color>",
                  {MakeRun("a", kRed), MakeRun("b", kRed, 20), MakeRun("c", kRed, 20, true), MakeRun("d", kRed)}},
        ParseCase{"InnerColourWinsAndOuterReturns", "<color=red><color=#ffd700>g</color>r</color>",
                  {MakeRun("g", kGold), MakeRun("r", kRed)}},
        ParseCase{"UnknownTagIsText", "<i>x</i>", {MakeRun("<i>x</i>")}},
        ParseCase{"BadColourIsText", "<color=#12>x</color>", {MakeRun("<color=#12>x</color>")}},
        ParseCase{"BadSizeIsText", "<size=big>x", {MakeRun("<size=big>x")}},
        ParseCase{"UnmatchedCloseIsText", "x</b>", {MakeRun("x</b>")}},
        ParseCase{"UnclosedTagStaysOpen", "<b>x", {MakeRun("x", kBase, kSize, true)}},
        ParseCase{"LoneAngleBracket", "1 < 2 <b>3</b>", {MakeRun("1 < 2 "), MakeRun("3", kBase, kSize, true)}},
        ParseCase{"NewlineEndsLine", "ab\ncd", {MakeRun("ab", kBase, kSize, false, true), MakeRun("cd")}},
        ParseCase{"NewlineAfterStyledRun", "<color=red>a</color>\nb", {MakeRun("a", kRed, kSize, false, true), MakeRun("b")}},
        ParseCase{"EmptyLineKeepsItsStyle", "a\n\n<size=10>b",
                  {MakeRun("a", kBase, kSize, false, true), MakeRun("", kBase, kSize, false, true), MakeRun("b", kBase, 10)}},
        ParseCase{"NewlineInsideStyle", "<b>a\nb</b>",
                  {MakeRun("a", kBase, kSize, true, true), MakeRun("b", kBase, kSize, true)}},
        ParseCase{"TrailingNewlineOpensEmptyLine", "a\n", {MakeRun("a", kBase, kSize, false, true), MakeRun("")}},
        ParseCase{"HangulKeepsItsBytes", "<color=red>골드</color> 획득", {MakeRun("골드", kRed), MakeRun(" 획득")}}),
    [](const ::testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

TEST(RichTextTest, BaseStyleAppliesOutsideTags) {
    const Color blue = Color::Hex(0x0000ff);
    // The size tag replaces only the size; blue and bold carry over from the base style into the
    // tagged run.
    EXPECT_EQ(RichText::Parse("a<size=10>b</size>", blue, 20, true),
              (std::vector<TextRun>{MakeRun("a", blue, 20, true), MakeRun("b", blue, 10, true)}));
}

// Plain leaves tags in the text but still breaks lines, so the unclosed tag has no effect on the
// second run.
TEST(RichTextTest, PlainKeepsTagsAndSplitsLines) {
    EXPECT_EQ(RichText::Plain("<b>a\nb", kBase, kSize, false),
              (std::vector<TextRun>{MakeRun("<b>a", kBase, kSize, false, true), MakeRun("b")}));
}

TEST(RichTextTest, VisibleTextDropsTagsOnly) {
    // Only tags the parser understands are dropped: the unknown one stays, as it would on screen,
    // and so does the newline.
    EXPECT_EQ(RichText::VisibleText("<color=red>3</color> <i>x</i>\n<size=9>y</size>"), "3 <i>x</i>\ny");
}

TEST(TextTest, EveryChangeBumpsTheVersionAndRunsFollow) {
    Engine engine;
    GameObject* go = GameObject::Create("lbl");
    auto* text = go->AddComponent<Text>();
    auto* other = go->AddComponent<Text>();
    EXPECT_NE(text->Id(), other->Id()) << "two labels are told apart by their ids, not their versions";
    EXPECT_FALSE(text->raycastTarget);
    EXPECT_EQ(text->GetFontSize(), 32.0f);
    EXPECT_EQ(text->GetAlignment(), Text::TextAlign::Center);
    EXPECT_TRUE(text->IsRichText());

    text->SetText("<b>hi</b>");
    // An assertion, since the next line indexes the first run.
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_TRUE(text->Runs()[0].bold);

    uint64_t last = text->Version();
    // Takes the new version as the next baseline, so each setter is judged alone. It asks only for
    // a different version, not for a step of one. Every setter below passes a value unlike the
    // current one; otherwise no bump would be due.
    auto expectBump = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NE(text->Version(), last);
        last = text->Version();
    };
    text->SetColor(kRed);
    expectBump("colour");
    EXPECT_EQ(text->Runs()[0].color, kRed);
    text->SetFontSize(20);
    expectBump("size");
    // Runs carry the resolved size and colour, so they have to be rebuilt after a style change
    // even though the text is the same.
    EXPECT_EQ(text->Runs()[0].fontSize, 20);
    text->SetBold(true);
    expectBump("bold");
    text->SetAlignment(Text::TextAlign::Left);
    expectBump("alignment");
    text->SetWrap(true);
    expectBump("wrap");
    text->SetRichText(false);
    expectBump("rich");
    // With rich text off the same string comes back as one run with its tags showing.
    EXPECT_EQ(text->Runs()[0].text, "<b>hi</b>");
    text->SetText("x");
    expectBump("text");

    // These three repeat the values already set above, so the version must still equal the one
    // recorded after the last real change.
    text->SetText("x");
    text->SetColor(kRed);
    text->SetWrap(true);
    EXPECT_EQ(text->Version(), last);  // unchanged values leave the cache alone
}

}  // namespace
}  // namespace engine
