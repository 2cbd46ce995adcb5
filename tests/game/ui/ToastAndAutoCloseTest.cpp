/*
 * Checks two timed pieces of popup UI frame by frame: a toast that slides in, waits and slides
 * out, and a countdown that presses a button or hides its popup. Both fixtures build a small
 * object tree in Build, start it with ShowMessage or SetTimer, then advance frames and read
 * positions, label text and counters. A changed timeScale shortens the waits in real frames, so
 * the expectations leave a few frames of margin around the deadlines.
 */
#include "game/ui/ShellTestFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoClose.h"
#include "game/ui/InstantMessageUI.h"

#include <vector>

namespace game::shelltest {
namespace {

class ToastTest : public ShellTest {
protected:
    // A toast waiting inactive 30 units (ten slide steps) below its target.
    void Build(float targetY = -70.0f) {
        root = Make("MessageUI");
        // The hidden height: the tests expect the toast to start from here and to return here.
        root->transform.SetPosition({360.0f, -100.0f, 0.0f});
        label = Make("Text", root)->AddComponent<engine::Text>();
        target = Make("Target");
        target->transform.SetPosition({360.0f, targetY, 0.0f});
        toast = root->AddComponent<InstantMessageUI>();
        toast->Text = label;
        toast->Target = target;
        // ShowMessage has to activate the root itself.
        root->SetActive(false);
    }
    float Y() const { return root->transform.Position().y; }

    engine::GameObject* root = nullptr;
    engine::GameObject* target = nullptr;
    engine::Text* label = nullptr;
    InstantMessageUI* toast = nullptr;
};

TEST_F(ToastTest, SlidesInStaysInGameTimeSlidesOutAndHides) {
    struct Case {
        float timeScale;
        int stayFrames;  // frames of real time the 3 s stay lasts
    };
    // The slide moves a fixed step per frame; only the stay follows game time.
    for (const Case c : {Case{1.0f, 180}, Case{2.0f, 90}}) {
        SCOPED_TRACE(c.timeScale);
        Build();
        engine::Time::timeScale = c.timeScale;
        toast->ShowMessage("안녕");
        EXPECT_TRUE(root->ActiveSelf());
        EXPECT_EQ(label->GetText(), "안녕");
        EXPECT_FLOAT_EQ(Y(), -100.0f) << "the scene's hidden height is kept, even for a toast that starts inactive";

        Frames(1);
        EXPECT_NEAR(Y(), -97.0f, 1e-3f);
        Frames(9);
        EXPECT_NEAR(Y(), -70.0f, 1e-3f);
        EXPECT_LT(toast->FloatTimeLeft(), 3.0f) << "counting starts on arrival";

        // The arrival frame already used up one frame of the stay, so at normal speed 1 + 177 of
        // 180 frames have passed after this. Six more cross the end, and the twelve after those
        // complete the ten steps back.
        Frames(c.stayFrames - 3);
        EXPECT_NEAR(Y(), -70.0f, 1e-3f) << "still showing";
        Frames(6);
        EXPECT_LT(Y(), -70.0f) << "sliding back";
        Frames(12);
        EXPECT_FALSE(root->ActiveSelf());
        EXPECT_NEAR(Y(), -100.0f, 1e-3f);

        engine::Time::timeScale = 1.0f;
        // The next pass calls Build again and overwrites both pointers, so the old objects have to
        // go first.
        engine::Destroy(root);
        engine::Destroy(target);
        Frames(1);
    }
}

TEST_F(ToastTest, NewMessageJumpsBackAndStartsOver) {
    Build();
    toast->ShowMessage("first");
    Frames(60);
    ASSERT_NEAR(Y(), -70.0f, 1e-3f);
    toast->ShowMessage("second");
    EXPECT_FLOAT_EQ(Y(), -100.0f);
    EXPECT_EQ(label->GetText(), "second");
    EXPECT_FLOAT_EQ(toast->FloatTimeLeft(), 3.0f);
    // Sliding in takes 10 frames and the stay 180, so after 180 frames the toast is still up. Had
    // the first countdown carried on, its remaining 130 or so frames plus ten steps out would have
    // hidden it by now.
    Frames(10 + 170);
    EXPECT_TRUE(root->ActiveSelf()) << "the second message gets its full stay";
}

TEST_F(ToastTest, TargetNextToHiddenPointCountsAtOnce) {
    // The gap is 0.5, less than one step of 3, so the toast arrives in its first frame.
    Build(-99.5f);
    toast->ShowMessage("x");
    Frames(1);
    EXPECT_LT(toast->FloatTimeLeft(), 3.0f);
    Frames(179);
    EXPECT_TRUE(root->ActiveSelf());
    Frames(3);
    EXPECT_FALSE(root->ActiveSelf());
}

class AutoCloseTest : public ShellTest {
protected:
    void Build(bool withButton) {
        popup = Make("pnlGoldTeeth");
        lbl = Make("lbl", popup)->AddComponent<engine::Text>();
        autoClose = popup->AddComponent<AutoClose>();
        autoClose->Lbl = lbl;
        if (withButton) {
            button = Make("btnGet", popup)->AddComponent<engine::Button>();
            // Records the label at the moment of the press, which shows whether the text was
            // updated before the click. The handler leaves the popup open, so the tests can watch
            // what follows the countdown.
            button->onClick.Subscribe([this] { pressedWith.push_back(lbl->GetText()); });
            autoClose->AutoButton = button;
        }
        autoClose->Closed.Subscribe([this] { ++closed; });
        // Started last, once label, button and listeners are in place.
        autoClose->SetTimer();
    }

    engine::GameObject* popup = nullptr;
    engine::Text* lbl = nullptr;
    engine::Button* button = nullptr;
    AutoClose* autoClose = nullptr;
    std::vector<std::string> pressedWith;
    int closed = 0;
};

TEST_F(AutoCloseTest, CountsDownAndPressesTheButtonInTheFrameItShowsZero) {
    Build(true);
    std::vector<std::string> shown;
    int framesToPress = 0;
    // The cap of 600 frames ends the loop if the press fails to come.
    while (pressedWith.empty() && framesToPress < 600) {
        Frames(1);
        ++framesToPress;
        // Stores changes of text only, so a number shown for many frames appears once.
        if (shown.empty() || shown.back() != lbl->GetText()) shown.push_back(lbl->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_EQ(pressedWith, std::vector<std::string>{"0"});
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(static_cast<float>(framesToPress) * Dt, 4.0f, 2 * Dt);
    EXPECT_TRUE(popup->ActiveSelf()) << "the button's own action closes the popup";
}

TEST_F(AutoCloseTest, WithoutButtonHidesThePopupAndStillRaisesClosed) {
    Build(false);
    Seconds(4.1f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(AutoCloseTest, RunsOutOncePerCountdownAndRunsInGameTime) {
    Build(true);
    engine::Time::timeScale = 2.0f;
    // At double speed 2.05 s of real time make 4.1 s of game time, just past the 4 s countdown.
    Seconds(2.05f);
    EXPECT_EQ(pressedWith.size(), 1u) << "double speed halves the real wait";
    Seconds(1.0f);
    EXPECT_EQ(pressedWith.size(), 1u) << "a popup left open is not pressed again every frame";
    EXPECT_EQ(closed, 1);

    autoClose->SetTimer();
    Seconds(2.05f);
    EXPECT_EQ(pressedWith.size(), 2u) << "a new countdown acts again";

    popup->SetActive(false);
    const float left = autoClose->TimeLeft();
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(autoClose->TimeLeft(), left) << "no countdown while the popup is hidden";
}

}  // namespace
}  // namespace game::shelltest
