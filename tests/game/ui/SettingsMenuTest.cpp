// The menu bar and the settings popup, through the controller's names.
#include "game/ui/TitleShellFixture.h"

#include <gtest/gtest.h>

namespace game::shelltest {
namespace {

using SettingsMenuTest = TitleShellTest;

// Each button stays visible from its threshold on: upgrade at 3, util at 4, auto at 6, and pvp and
// rank together at 7. With -1 nothing has been made yet and the whole row is hidden.
TEST_F(SettingsMenuTest, MenuButtonsAppearWithTheHighestMadeIndex) {
    engine::LogCapture log;
    struct Case {
        int unlocked;
        std::array<bool, 5> shown;  // upgrade, util, auto, pvp, rank
    };
    const std::vector<Case> cases = {
        {-1, {false, false, false, false, false}}, {3, {true, false, false, false, false}},
        {4, {true, true, false, false, false}},    {6, {true, true, true, false, false}},
        {7, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // The index reaches the controller through the store, so one fixture can run through the
        // cases as long as CheckMenuUnlock is called after each write. For index 3 the log must
        // hold "check menu unlock 3".
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, c.unlocked);
        title->CheckMenuUnlock();
        EXPECT_TRUE(log.Contains("check menu unlock " + std::to_string(c.unlocked)));
        const std::array<const char*, 5> names = {"btnUpgrade", "btnUtil", "btnAuto", "btnPvp", "btnRank"};
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(bottom->Find(names[i])->ActiveSelf(), c.shown[i]) << names[i];
    }
}

// The tutorial is marked done before the first frame. Otherwise its first hint would pause the
// battle by itself, and the check of Paused would prove nothing about the popup.
TEST_F(SettingsMenuTest, SettingSwitchesFlipTheirKeyTextAndColour) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    Frames(1);
    title->OnSettingClick();
    EXPECT_TRUE(Shown("Popups/pnlSetting"));
    EXPECT_TRUE(title->Paused);
    struct Case {
        const char* button;
        const char* key;
        std::function<void(Title&)> handler;
        const char* onText;
        const char* offText;
    };
    // Each row pairs a button with its key, its handler on the controller and the two texts it
    // shows. A new switch needs a row here and a button in the fixture's list.
    const std::vector<Case> cases = {
        {"btnSound", Consts::Key_SoundOn, [](Title& t) { t.OnSoundClick(); }, "모든 효과음을 켰다", "모든 효과음을 껐다"},
        {"btnMusic", Consts::Key_MusicOn, [](Title& t) { t.OnMusicClick(); }, "음악을 켰다", "음악을 껐다"},
        {"btnHit", Consts::Key_ZombieHitOn, [](Title& t) { t.OnZombieHitClick(); }, "좀비 피격 소리를 켰다",
         "좀비 피격 소리를 껐다"},
        {"btnThrow", Consts::Key_WeakThrowOn, [](Title& t) { t.OnWeakThrowClick(); }, "평민 물건 던지는 소리를 켰다",
         "평민 물건 던지는 소리를 껐다"},
    };
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::GameObject* button = Switch(c.button);
        auto* image = button->GetComponent<engine::Image>();
        auto* text = button->Find("Text")->GetComponent<engine::Text>();
        EXPECT_EQ(text->GetText(), c.onText) << "absent keys read as on";
        c.handler(*title);
        // The default passed is the opposite of the value expected, here and after the second
        // press. A key that was never written would therefore fail the check instead of passing by
        // its default.
        EXPECT_FALSE(engine::Prefs::GetBool(c.key, true));
        EXPECT_EQ(text->GetText(), c.offText);
        EXPECT_EQ(image->color, grey);
        c.handler(*title);
        EXPECT_TRUE(engine::Prefs::GetBool(c.key, false));
        EXPECT_EQ(text->GetText(), c.onText);
        EXPECT_EQ(image->color, engine::Color::White());
    }
}

// The menu outlives nothing, but a press can come in the frame its
// controller is destroyed: it then asks nobody and still does its own part.
TEST_F(SettingsMenuTest, APressAfterTheControllerIsGoneAsksNobody) {
    // The menu sits on the bar, not on the controller's object, so this pointer stays usable after
    // the controller is destroyed. Its Host must read as empty right after Destroy, without a
    // frame in between.
    Frames(1);
    SettingsMenu* menu = title->MenuScript.Get();
    ASSERT_NE(menu, nullptr);
    engine::Destroy(title->gameObject);
    ASSERT_FALSE(menu->Host);
    menu->OnRankClick();
    menu->OnSettingClick();
    EXPECT_FALSE(toast->gameObject->ActiveSelf()) << "no toast without the controller";
    EXPECT_FALSE(Shown("Popups/pnlSetting")) << "only the controller opens a popup";
    menu->OnSoundClick();
    EXPECT_FALSE(engine::Prefs::GetBool(Consts::Key_SoundOn, true)) << "the switch is the menu's own";
}

// The fixture gives the source a clip but does not play it; the first frame does. No frame runs
// between a press and its check, so the switch has to stop and start the source within the call.
TEST_F(SettingsMenuTest, MusicSwitchActsAtOnce) {
    Frames(1);
    ASSERT_TRUE(music->IsPlaying()) << "the battle start plays the music";
    title->OnMusicClick();
    EXPECT_FALSE(music->IsPlaying());
    title->OnMusicClick();
    EXPECT_TRUE(music->IsPlaying());
}

// The toast shows the latest refusal, while the log label keeps both, joined without a separator.
// The text from before is kept for the comparison because the first frame may already have logged
// something.
TEST_F(SettingsMenuTest, RankAndVersusRefuseWithAToastAndALogLine) {
    Frames(1);
    const std::string before = lblLog->GetText();
    auto* sound = title->gameObject->GetComponent<engine::AudioSource>();
    title->OnRankClick();
    EXPECT_EQ(sound->clip, title->NagativeSound);
    EXPECT_TRUE(toast->gameObject->ActiveSelf());
    EXPECT_EQ(toastText->GetText(), "1만 다운로드 달성 시 열릴 것이오");
    title->OnPvpClick();
    EXPECT_EQ(toastText->GetText(), "3만 다운로드 달성 시 열릴 것이오");
    EXPECT_EQ(lblLog->GetText(), before + "1만 다운로드 달성 시 열릴 것이오3만 다운로드 달성 시 열릴 것이오");
}

// The stage is stored before the first frame, when the controller reads it. The reset then writes
// 0 to the store, while the running battle stays at 6. The default of -1 tells a stored 0 from a
// missing key. Unlike the settings popup, the stage popup leaves the battle running.
TEST_F(SettingsMenuTest, ResetOnlyRewritesTheStoredStageAndStagePopupDoesNotPause) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 6);
    Frames(1);
    title->OnResetClick();
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 0);
    EXPECT_EQ(title->CurrentStage, 6);
    title->OnStageClick();
    EXPECT_TRUE(Shown("Popups/pnlStage"));
    EXPECT_FALSE(title->Paused);
}

}  // namespace
}  // namespace game::shelltest
