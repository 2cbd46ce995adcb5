/*
 * Checks how the chosen language moves between the preference store, the translator and a label
 * already on screen. Choosing stores a code and switches at once, while applying a language for
 * one run switches without storing it.
 */
#include "game/core/LanguageSetting.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Translator.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/CoreTestFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Language;
using engine::Translator;

class LanguageSettingTest : public coretest::CoreTest {
protected:
    // The translator is global state, so it is reset on both sides of a test to keep one test's
    // language out of the next.
    LanguageSettingTest() { Translator::Reset(); }
    ~LanguageSettingTest() override { Translator::Reset(); }
};

TEST_F(LanguageSettingTest, KoreanUntilChosenThenStoredAndShownAtOnce) {
    LanguageSetting::Apply();
    EXPECT_EQ(Translator::Current(), Language::Korean);
    EXPECT_FALSE(engine::Prefs::HasKey(LanguageSetting::Key_Language)) << "nothing chosen, nothing stored";

    auto* label = engine::GameObject::Create("lbl")->AddComponent<engine::Text>();
    // The Korean text is itself the key. The label is not touched again after this, so it must
    // keep the key and the 14 to redraw itself when the language changes.
    label->SetTranslated("제 {0}막", 14);
    EXPECT_EQ(label->GetText(), "제 14막");
    LanguageSetting::Choose(Language::English);
    EXPECT_EQ(label->GetText(), "Act 14") << "the game's own catalogue, from the build";
    EXPECT_EQ(engine::Prefs::GetString(LanguageSetting::Key_Language, ""), "en");
    EXPECT_EQ(LanguageSetting::Stored(), Language::English);

    LanguageSetting::Choose(Language::Korean);
    EXPECT_EQ(label->GetText(), "제 14막");
    EXPECT_EQ(engine::Prefs::GetString(LanguageSetting::Key_Language, ""), "ko");
}

TEST_F(LanguageSettingTest, ARunsLanguageLeavesTheStoredChoice) {
    engine::Prefs::SetString(LanguageSetting::Key_Language, "en");
    LanguageSetting::Apply(Language::Korean);
    EXPECT_EQ(Translator::Current(), Language::Korean);
    EXPECT_EQ(engine::Prefs::GetString(LanguageSetting::Key_Language, ""), "en");
    // Without an argument the stored code decides again, which ends the run's override.
    LanguageSetting::Apply();
    EXPECT_EQ(Translator::Current(), Language::English);
    EXPECT_EQ(engine::Tr("설정"), "Settings");
}

TEST_F(LanguageSettingTest, AStoredValueThatIsNoLanguageIsKorean) {
    // Codes are matched exactly, case included: "EN" is not "en".
    for (const char* stored : {"", "EN", "english", "ja"}) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetString(LanguageSetting::Key_Language, stored);
        EXPECT_EQ(LanguageSetting::Stored(), Language::Korean);
    }
}

}  // namespace
}  // namespace game
