// The kit's labels, the toast and the log label in the player's language:
// what was given as a Message follows a change of language at once, what was
// given as a plain text stays as it is.
#include "game/ui/ShellTestFixture.h"

#include "engine/i18n/Translator.h"
#include "engine/ui/Text.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/LogLabel.h"
#include "game/ui/UiKit.h"

#include <gtest/gtest.h>

#include <string>

namespace game::shelltest {
namespace {

using engine::Language;
using engine::Message;
using engine::Translator;

// The translator's state is static and outlives a fixture. It is reset before the catalogues are
// loaded and again afterwards, so a language chosen in one test does not leak into the next.
class WordsTest : public ShellTest {
protected:
    WordsTest() {
        Translator::Reset();
        std::string error;
        EXPECT_TRUE(Translator::LoadCatalogues(Translator::DefaultFolder(), error)) << error;
    }
    ~WordsTest() override { Translator::Reset(); }
};

// Compares the ways a label gets its text: a caption with a shadow, a plain string, and a Message
// with an argument, where 14 fills the {0}.
TEST_F(WordsTest, KitLabelsFollowTheLanguageAndPlainTextsStay) {
    engine::GameObject* root = Make("root");
    engine::Text* caption = UiKit::Caption(*root, {0, 0}, {100, 30}, Message("설정"), 22.0f, "lbl");
    engine::Text* shadow = root->Find("shadow")->GetComponent<engine::Text>();
    engine::Text* amount = UiKit::Label("lblPrice", *root, {0, 0}, {100, 30}, "1200", 22.0f);
    engine::Text* stage = UiKit::Label("lblStage", *root, {0, 0}, {100, 30}, Message("제 {0}막", 14), 22.0f);
    // The label started as the plain "1200". Setting a Message makes it follow the language, and
    // setting a string further down ends that again.
    UiKit::SetLabel(*root, "lblPrice", Message("{0} 단계", 3));
    EXPECT_EQ(caption->GetText(), "설정");
    EXPECT_EQ(amount->GetText(), "3 단계");

    Translator::SetLanguage(Language::English);
    EXPECT_EQ(caption->GetText(), "Settings");
    EXPECT_EQ(shadow->GetText(), "Settings") << "a caption's shadow reads as its text";
    EXPECT_EQ(stage->GetText(), "Act 14");
    EXPECT_EQ(amount->GetText(), "Level 3");
    UiKit::SetLabel(*root, "lblPrice", std::string("1200"));
    EXPECT_EQ(amount->GetText(), "1200");
    Translator::SetLanguage(Language::Korean);
    EXPECT_EQ(amount->GetText(), "1200") << "an amount is no text to translate";
    EXPECT_EQ(stage->GetText(), "제 14막");
}

TEST_F(WordsTest, ToastOnScreenTurnsToTheNewLanguage) {
    engine::GameObject* root = Make("MessageUI");
    auto* label = Make("Text", root)->AddComponent<engine::Text>();
    auto* toast = root->AddComponent<InstantMessageUI>();
    toast->Text = label;
    // The message is given once. No frame runs between the change of language and the check, so
    // the label has to be rewritten by the change itself.
    toast->ShowMessage(Message("아직은 더 이상 올릴 수 없네."));
    Frames(2);
    Translator::SetLanguage(Language::English);
    EXPECT_EQ(label->GetText(), "It cannot go higher yet.");
}

TEST_F(WordsTest, LogLabelKeepsItsMessagesTranslatableAndItsSystemLinesAsTheyAre) {
    auto* log = Make("LblLog")->AddComponent<engine::Text>();
    // The overload decides how a part is kept: a Message is translated again later, a string view
    // stays as written. The parts are joined without separators, in the order they were added.
    AppendToLogLabel(*log, Message("1만 다운로드 달성 시 열릴 것이오"));
    AppendToLogLabel(*log, std::string_view("HandleAdLoaded event received"));
    AppendToLogLabel(*log, Message("아직은 더 이상 올릴 수 없네."));
    const std::string korean = log->GetText();
    EXPECT_EQ(korean, "1만 다운로드 달성 시 열릴 것이오HandleAdLoaded event received아직은 더 이상 올릴 수 없네.");
    Translator::SetLanguage(Language::English);
    // The first part is looked up with Tr after the switch, so the expected text follows the
    // catalogue's wording, while the system line must come through unchanged.
    EXPECT_EQ(log->GetText(), std::string(engine::Tr("1만 다운로드 달성 시 열릴 것이오")) +
                                  "HandleAdLoaded event received" + "It cannot go higher yet.");
    Translator::SetLanguage(Language::Korean);
    EXPECT_EQ(log->GetText(), korean);
}

// The message takes 39 bytes in UTF-8, so 3000 of them make 117000 bytes. That has to be more than
// LogLabelLimit, or nothing would be dropped and the test would lose its point.
TEST_F(WordsTest, LogLabelLimitDropsTheOldestMessagesWholeOrFromTheirFront) {
    auto* log = Make("LblLog")->AddComponent<engine::Text>();
    log->SetText("시작:");  // a plain text already there stays in front
    for (int i = 0; i < 3000; ++i) AppendToLogLabel(*log, Message("아직은 더 이상 올릴 수 없네."));
    AppendToLogLabel(*log, Message("{0} 단계", 7));
    const std::string& text = log->GetText();
    EXPECT_LE(text.size(), LogLabelLimit);
    // The slack of 64 bytes leaves room for dropping one whole message of 39 bytes more than
    // strictly needed, but not for two.
    EXPECT_GT(text.size(), LogLabelLimit - 64) << "only what is beyond the limit goes";
    EXPECT_TRUE(text.ends_with("7 단계"));
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking them with 0xC0 gives 0x80. The
    // first character of the message starts with 0xEC, which gives 0xC0 and passes; a cut inside
    // it would leave 0x95 in front, which gives 0x80 and fails.
    EXPECT_NE(static_cast<unsigned char>(text.front()) & 0xC0u, 0x80u) << "starts on a whole character";
    // Trimming must keep the remaining parts as messages and not flatten them to text, or the end
    // would stay Korean here.
    Translator::SetLanguage(Language::English);
    EXPECT_TRUE(log->GetText().ends_with("Level 7")) << "the messages kept are still messages";
}

}  // namespace
}  // namespace game::shelltest
