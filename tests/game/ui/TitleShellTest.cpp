#include "game/ui/ShellTestFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/VideoTypes.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/core/TimeManager.h"
#include "game/ui/AutoClose.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UINumberRaiser.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace game::shelltest {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::AudioClip::FromSamples(std::vector<int16_t>(44100, 1000), 44100, 1, name);
}

// The battle screen's shell: canvas, menu bar, popups, hints, toast and log.
class TitleShellTest : public ShellTest {
protected:
    TitleShellTest() {
        engine::SceneManager::Register("Title", [this] { ++titleLoads; });
        canvasObj = Make("Canvas");
        canvasObj->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
        auto* canvas = canvasObj->AddComponent<engine::Canvas>();
        music = canvasObj->AddComponent<engine::AudioSource>();
        music->clip = Clip("music");
        music->loop = true;

        bottom = Make("Bottom", canvasObj);
        for (const char* name : {"btnUpgrade", "btnUtil", "btnAuto", "btnPvp", "btnRank"}) Make(name, bottom);
        engine::GameObject* summonHand = Make("hand", Make("btnSummon", bottom));
        engine::GameObject* boardHand = Make("hand", canvasObj);
        std::vector<engine::GameObject*> hints;
        for (const char* name : {"btnTutorial0", "btnTutorial1"}) {
            engine::GameObject* hint = Make(name, canvasObj);
            Make("Text", hint)->AddComponent<engine::Text>();
            hint->SetActive(false);
            hints.push_back(hint);
        }

        popups = Make("Popups", canvasObj);
        engine::GameObject* setting = Make("pnlSetting", popups);
        engine::GameObject* content =
            Make("Content", Make("Viewport", Make("Scroll View", Make("content", setting))));
        for (const char* name : {"btnSound", "btnMusic", "btnHit", "btnThrow"}) {
            engine::GameObject* button = Make(name, content);
            button->AddComponent<engine::Image>();
            Make("Text", button)->AddComponent<engine::Text>();
        }
        setting->SetActive(false);
        engine::GameObject* stage = Make("pnlStage", popups);
        stage->SetActive(false);

        engine::GameObject* toastObj = Make("MessageUI", canvasObj);
        toastObj->transform.SetPosition({360.0f, -34.0f, 0.0f});
        toastText = Make("Text", toastObj)->AddComponent<engine::Text>();
        toast = toastObj->AddComponent<InstantMessageUI>();
        toast->Text = toastText;
        toast->Target = Make("Target", canvasObj);
        toastObj->SetActive(false);

        lblLog = Make("LblLog", canvasObj)->AddComponent<engine::Text>();
        engine::GameObject* goldObj = Make("LblGold", canvasObj);
        lblGold = goldObj->AddComponent<engine::Text>();
        goldObj->AddComponent<UINumberRaiser>();

        engine::GameObject* titleObj = Make("Title");
        titleObj->AddComponent<engine::AudioSource>();
        title = titleObj->AddComponent<Title>();
        title->TheCanvas = canvas;
        title->Popups = popups;
        title->MessageUI = toast;
        title->LblLog = lblLog;
        title->LblGold = lblGold;
        title->NagativeSound = Clip("refuse");

        // As the scene builds them: the menu on its bar, the tutorial on the
        // canvas, each handed its objects and the controller as its host.
        auto* menu = bottom->AddComponent<SettingsMenu>();
        menu->Host = title;
        menu->PnlSetting = setting;
        menu->PnlStage = stage;
        menu->Music = music;
        title->MenuScript = menu;
        auto* tutorial = canvasObj->AddComponent<Tutorial>();
        tutorial->Host = title;
        tutorial->Hint0 = hints[0];
        tutorial->Hint1 = hints[1];
        tutorial->SummonHand = summonHand;
        tutorial->BoardHand = boardHand;
        title->TutorialScript = tutorial;
    }

    engine::GameObject* Find(const char* path) const { return canvasObj->Find(path); }
    bool Shown(const char* path) const { return Find(path)->ActiveSelf(); }
    std::string TextOf(const char* path) const { return Find(path)->Find("Text")->GetComponent<engine::Text>()->GetText(); }
    engine::GameObject* Switch(const char* name) const {
        return Find("Popups/pnlSetting/content/Scroll View/Viewport/Content")->Find(name);
    }
    int Gold() const { return DataManager::Instance()->Gold(); }

    engine::GameObject* canvasObj = nullptr;
    engine::GameObject* bottom = nullptr;
    engine::GameObject* popups = nullptr;
    engine::AudioSource* music = nullptr;
    engine::Text* toastText = nullptr;
    InstantMessageUI* toast = nullptr;
    engine::Text* lblLog = nullptr;
    engine::Text* lblGold = nullptr;
    Title* title = nullptr;
    int titleLoads = 0;
};

TEST_F(TitleShellTest, MenuButtonsAppearWithTheHighestMadeIndex) {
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
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, c.unlocked);
        title->CheckMenuUnlock();
        EXPECT_TRUE(log.Contains("check menu unlock " + std::to_string(c.unlocked)));
        const std::array<const char*, 5> names = {"btnUpgrade", "btnUtil", "btnAuto", "btnPvp", "btnRank"};
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(bottom->Find(names[i])->ActiveSelf(), c.shown[i]) << names[i];
    }
}

TEST_F(TitleShellTest, SettingSwitchesFlipTheirKeyTextAndColour) {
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
        EXPECT_FALSE(engine::Prefs::GetBool(c.key, true));
        EXPECT_EQ(text->GetText(), c.offText);
        EXPECT_EQ(image->color, grey);
        c.handler(*title);
        EXPECT_TRUE(engine::Prefs::GetBool(c.key, false));
        EXPECT_EQ(text->GetText(), c.onText);
        EXPECT_EQ(image->color, engine::Color::White());
    }
}

TEST_F(TitleShellTest, MusicSwitchActsAtOnce) {
    Frames(1);
    ASSERT_TRUE(music->IsPlaying()) << "the battle start plays the music";
    title->OnMusicClick();
    EXPECT_FALSE(music->IsPlaying());
    title->OnMusicClick();
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(TitleShellTest, RankAndVersusRefuseWithAToastAndALogLine) {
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

TEST_F(TitleShellTest, ResetOnlyRewritesTheStoredStageAndStagePopupDoesNotPause) {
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

TEST_F(TitleShellTest, TutorialWalksThroughItsHintsAndEndsWithAGift) {
    Frames(1);
    EXPECT_TRUE(Shown("btnTutorial0"));
    EXPECT_FALSE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial0"), Title::GetTutorialStr(0));
    EXPECT_TRUE(title->Paused);
    EXPECT_FALSE(Shown("hand"));
    EXPECT_FALSE(Shown("Bottom/btnSummon/hand"));

    for (int i = 0; i < 3; ++i) title->OnTutorialClick();
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_TutorialIndex, 0), 3);
    EXPECT_FALSE(Shown("btnTutorial0"));
    EXPECT_TRUE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial1"), "약한시민 둘을 합치면 평범한 시민이 되네.");
    EXPECT_TRUE(title->Paused) << "merge hints leave the pause as it was";

    // A merge sends the tutorial back to the summon hints.
    engine::Prefs::SetInt(Consts::Key_TutorialIndex, 2);
    title->CheckTutorial();
    EXPECT_TRUE(Shown("btnTutorial0"));
    EXPECT_FALSE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial0"), Title::GetTutorialStr(2));

    engine::Prefs::SetInt(Consts::Key_TutorialIndex, 6);
    const int gold = Gold();
    title->OnTutorialClick();
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_TutorialIndex, 0), 7);
    EXPECT_EQ(toastText->GetText(), "이 정도면 됐네. \n이제 한 번 잘~해보세!");
    EXPECT_EQ(Gold(), gold + 1000);
    EXPECT_TRUE(engine::Prefs::GetBool(Consts::Key_TutorialDone, false));
    EXPECT_FALSE(Shown("btnTutorial0"));
    EXPECT_FALSE(Shown("btnTutorial1"));
    EXPECT_FALSE(title->Paused);

    // Done: the hint buttons are no longer the tutorial's.
    Find("btnTutorial1")->SetActive(true);
    Find("hand")->SetActive(true);
    title->CheckTutorial();
    EXPECT_TRUE(Shown("btnTutorial1"));
    EXPECT_FALSE(Shown("hand")) << "pointers are hidden by every check";
    EXPECT_EQ(Gold(), gold + 1000) << "the gift is paid once";
}

TEST_F(TitleShellTest, TutorialHintTexts) {
    EXPECT_EQ(Title::GetTutorialStr(1), "4초에 1장씩 고용권이 쌓이고 8장까지 손에 쥘 수 있지.");
    EXPECT_EQ(Title::GetTutorialStr(7), "가장 강력한 사람은 누구일까? 1만 다운로드가 넘으면 더 강한 사람이 추가된다던데.");
    EXPECT_EQ(Title::GetTutorialStr(8), "이쯤 하면 됐네");
    EXPECT_EQ(Title::GetTutorialStr(-1), "이쯤 하면 됐네");
}

TEST_F(TitleShellTest, RewardRequestsArePaidOnceByTheNextFrameEvenWhilePaused) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    Frames(1);
    title->Paused = true;
    const int gold = Gold();
    EXPECT_TRUE(title->ShowVideo(VideoTypes::Gold, 900));
    EXPECT_TRUE(AdmobManager::Instance()->IsVideoDone);
    EXPECT_EQ(Gold(), gold) << "paid by the poll, not by the request";
    Frames(1);
    EXPECT_EQ(Gold(), gold + 900);
    EXPECT_FALSE(AdmobManager::Instance()->IsVideoDone);
    Frames(2);
    EXPECT_EQ(Gold(), gold + 900);

    // Two requests in one frame: the second replaces the first.
    title->ShowVideo(VideoTypes::Gold, 5);
    title->ShowVideo(VideoTypes::Auto, 20);
    Frames(1);
    EXPECT_EQ(Gold(), gold + 900);
    const double left = TimeManager::TotalSeconds(TimeManager::GetTimeLeft(Consts::Key_AutoPlayTimeLeft));
    EXPECT_NEAR(left, 20 * 60.0, 1.0);
}

TEST_F(TitleShellTest, GameOverRewardPaysAndReloadsTheBattle) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    Frames(1);
    title->CurrentStage = 4;
    const int gold = Gold();
    title->ShowVideo(VideoTypes::GameOver, (title->CurrentStage + 1) * 300);
    Frames(1);
    EXPECT_EQ(Gold(), gold + 1500);
    EXPECT_EQ(titleLoads, 1);
}

TEST_F(TitleShellTest, SelfClosingPopupResumesTheBattleAndIsSubscribedOnce) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    engine::GameObject* popup = Make("pnlGoldTeeth", popups);
    auto* autoClose = popup->AddComponent<AutoClose>();
    popup->SetActive(false);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        title->ShowPanel(popup);
        title->HidePanel(popup);
    }
    EXPECT_EQ(title->AutoCloseRegisterCount(), 1u);
    EXPECT_EQ(autoClose->Closed.Count(), 1u);

    title->ShowPanel(popup);
    EXPECT_TRUE(title->Paused);
    EXPECT_FLOAT_EQ(autoClose->TimeLeft(), 5.0f);
    Seconds(4.1f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(title->Paused);
}

TEST_F(TitleShellTest, GoldLabelCountsToTheNewAmount) {
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    DataManager::Instance()->SetGold(40);
    Frames(1);
    EXPECT_EQ(lblGold->GetText(), "40") << "the battle start shows the gold without counting";
    title->AddGold(3);
    EXPECT_EQ(lblGold->gameObject->GetComponent<UINumberRaiser>()->Number, 43);
    Seconds(1.0f);
    EXPECT_EQ(lblGold->GetText(), "43");
}

}  // namespace
}  // namespace game::shelltest
