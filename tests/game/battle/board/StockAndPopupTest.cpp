/*
 * Runs a whole board through BoardHarness and checks the summon stock's refill, the pause that
 * popups put on it, the sound switches and the labels at start. The tests act on the controller
 * from b.T() or click by path, advance frames with Step or StepSeconds, then read labels, active
 * flags and saved values back. Values that must be saved before the board comes up are written in
 * the callback given to the harness constructor.
 */
#include "game/battle/board/BoardHarness.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

namespace {

using testsupport::BoardHarness;

// The progress text exists twice, under the button and inside its bar, and both copies must change
// together.
constexpr const char* Progress = "Bottom/btnSummon/lblSummonStockProgress";
constexpr const char* Bold = "Bottom/btnSummon/progressBar/lblSummonStateBold";
constexpr const char* Stock = "Bottom/btnSummon/lblStockCount";

float BarWidth(BoardHarness& b) { return b.h.Find("Bottom/btnSummon/progressBar")->transform.size.x; }

TEST(SummonStock, FullStockRunsTheProgressTextsAndStopsAtReady) {
    BoardHarness b;
    EXPECT_EQ(b.h.Label(Stock), "(8/8)");
    struct Checkpoint {
        double at;
        const char* text;
    };
    // The first four points lie half a second off the whole seconds, so a frame's drift cannot
    // move them to another text; the last lies past the end of the period.
    const Checkpoint table[] = {
        {0.5, "아직 멀었다"}, {1.5, "조그만 참자"}, {2.5, "거의 다 됐다"}, {3.5, "끝이 보인다"}, {4.2, "준비가 되었다"},
    };
    double now = engine::Time::timeAsDouble;
    for (const auto& c : table) {
        // Steps only what is left up to the checkpoint, measured on the engine clock, so frame
        // rounding does not add up from row to row.
        b.h.StepSeconds(c.at - (engine::Time::timeAsDouble - now));
        SCOPED_TRACE(c.at);
        EXPECT_EQ(b.h.Label(Progress), c.text);
        EXPECT_EQ(b.h.Label(Bold), c.text);
        const float r = b.T().SummonStockTimeElapsed() / b.T().SummonStockFullTime;
        // The bar runs from 16 when empty to 90 when full; half a period gives 16 + 0.5 * 74 = 53.
        EXPECT_NEAR(BarWidth(b), 16.0f + r * 74.0f, 0.01f);
        EXPECT_FLOAT_EQ(b.h.Find("Bottom/btnSummon/progressBar")->transform.size.y, 16.49f);
    }
    // Stopped: the elapsed time covers one period and grows no further.
    const float stopped = b.T().SummonStockTimeElapsed();
    EXPECT_GE(stopped, 4.0f);
    EXPECT_NEAR(BarWidth(b), 90.0f, 0.5f);
    b.h.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(b.T().SummonStockTimeElapsed(), stopped);

    // The next summon is replaced in the very next frame.
    b.T().OnSummonClick();
    EXPECT_EQ(b.h.Label(Stock), "(7/8)");
    // One frame is enough because the stopped timer already holds a full period.
    b.h.Step();
    EXPECT_EQ(b.T().SummonStockCount, 8);
    EXPECT_EQ(b.h.Label(Stock), "(8/8)");
}

TEST(SummonStock, HintShowsOnlyWhileTheStockIsEmpty) {
    BoardHarness b;
    b.T().SummonStockCount = 0;
    b.h.Step();
    EXPECT_TRUE(b.h.IsActive("Bottom/btnSummon/LblSummonDesc"));
    // Just over one refill period, and short of a second one, so exactly one unit arrives.
    b.h.StepSeconds(4.1);
    EXPECT_EQ(b.T().SummonStockCount, 1);
    b.h.Step();
    EXPECT_FALSE(b.h.IsActive("Bottom/btnSummon/LblSummonDesc"));
}

TEST(Popups, OpenPopupPausesRefillButNotTickOrVideoPoll) {
    BoardHarness b;
    game::Title& t = b.T();
    // Three of eight leaves room to refill, so a timer that stands still is due to the pause and
    // not to a full stock.
    t.SummonStockCount = 3;
    engine::GameObject* util = b.h.Find("Popups/pnlUtil");
    t.ShowPanel(util);
    EXPECT_TRUE(t.Paused);
    const float before = t.SummonStockTimeElapsed();
    // A reward request made while paused is still paid on the next frame.
    t.ShowVideo(static_cast<game::VideoTypes>(0), 250);
    // Longer than one refill period: without the pause the stock would reach 4.
    b.h.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(t.SummonStockTimeElapsed(), before);
    EXPECT_EQ(t.SummonStockCount, 3);
    EXPECT_EQ(game::DataManager::Instance()->Gold(), 250);
    EXPECT_EQ(b.h.Store().GetInt("Key_Gold", 0), 250);
    // The one-second tick ran: it hid the countdown of an empty auto timer.
    EXPECT_FALSE(b.h.IsActive("lblAutoTimeLeft"));
}

TEST(Popups, BattleResumesOnlyWhenTheLastPopupCloses) {
    BoardHarness b;
    game::Title& t = b.T();
    engine::GameObject* util = b.h.Find("Popups/pnlUtil");
    engine::GameObject* setting = b.h.Find("Popups/pnlSetting");
    t.ShowPanel(util);
    // With two popups open, closing the first must not resume the battle; a pause simply cleared
    // by each close would fail here.
    t.ShowPanel(setting);
    t.HidePanel(util);
    EXPECT_TRUE(t.Paused);
    t.HidePanel(setting);
    EXPECT_FALSE(t.Paused);
}

TEST(Popups, CloseButtonsResumeTheBattle) {
    BoardHarness b;
    b.T().ShowPanel(b.h.Find("Popups/pnlAuto"));
    b.h.Step();
    ASSERT_TRUE(b.h.Click("Popups/pnlAuto/btnClose"));
    EXPECT_FALSE(b.h.IsActive("Popups/pnlAuto"));
    EXPECT_FALSE(b.T().Paused);
}

TEST(Sound, SwitchesGateEffectsAndMusic) {
    struct Case {
        bool soundOn;
        bool musicOn;
    };
    // The two mixed cases catch swapped keys, which would pass when both switches are equal.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << " music " << c.musicOn);
        BoardHarness b([c] {
            engine::Prefs::SetBool(game::Consts::Key_SoundOn, c.soundOn);
            engine::Prefs::SetBool(game::Consts::Key_MusicOn, c.musicOn);
        });
        auto* music = b.T().TheCanvas->gameObject->GetComponent<engine::AudioSource>();
        EXPECT_EQ(music->IsPlaying(), c.musicOn);
        auto* effects = b.T().gameObject->GetComponent<engine::AudioSource>();
        b.T().PlaySound(b.T().Board->MergeSound, 0.7f);
        EXPECT_EQ(effects->IsPlaying(), c.soundOn);
        if (c.soundOn) {
            EXPECT_FLOAT_EQ(effects->volume, 0.7f);
        }
    }
}

TEST(Start, LabelsShowTheSavedState) {
    BoardHarness b([] {
        engine::Prefs::SetInt(game::Consts::Key_Gold, 1234);
        engine::Prefs::SetInt(game::Consts::Key_CurrentStage, 6);
        engine::Prefs::SetInt(game::Consts::Key_UnlockedIndex, 4);
    });
    EXPECT_EQ(b.h.Label("lblGold"), "1234");
    EXPECT_EQ(b.T().CurrentStage, 6);
    EXPECT_EQ(b.h.Label("lblPopulation"), "인구 0/30");
    // An unlocked index of 4 is enough for the util button but not yet for the auto button.
    EXPECT_TRUE(b.h.IsActive("Bottom/btnUtil"));
    EXPECT_FALSE(b.h.IsActive("Bottom/btnAuto"));
}

}  // namespace
