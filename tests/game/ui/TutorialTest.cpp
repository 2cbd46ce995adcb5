// The first-time hints, through the controller's names.
#include "game/ui/TitleShellFixture.h"

#include <gtest/gtest.h>

namespace game::shelltest {
namespace {

using TutorialTest = TitleShellTest;

// The store is fresh, so the first frame opens hint 0 and pauses the battle. Both pointer hands
// stay hidden during it.
TEST_F(TutorialTest, TutorialWalksThroughItsHintsAndEndsWithAGift) {
    Frames(1);
    EXPECT_TRUE(Shown("btnTutorial0"));
    EXPECT_FALSE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial0"), Title::GetTutorialStr(0));
    EXPECT_TRUE(title->Paused);
    EXPECT_FALSE(Shown("hand"));
    EXPECT_FALSE(Shown("Bottom/btnSummon/hand"));

    // Three clicks take the stored index from 0 to 3, where the hints move from the first button
    // to the second.
    for (int i = 0; i < 3; ++i) title->OnTutorialClick();
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_TutorialIndex, 0), 3);
    EXPECT_FALSE(Shown("btnTutorial0"));
    EXPECT_TRUE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial1"), "약한시민 둘을 합치면 평범한 시민이 되네.");
    EXPECT_TRUE(title->Paused) << "merge hints leave the pause as it was";

    // A merge sends the tutorial back to the summon hints.
    engine::Prefs::SetInt(Consts::Key_TutorialIndex, 2);
    // The index is written by hand in place of a real merge; the check alone has to swap the
    // buttons back.
    title->CheckTutorial();
    EXPECT_TRUE(Shown("btnTutorial0"));
    EXPECT_FALSE(Shown("btnTutorial1"));
    EXPECT_EQ(TextOf("btnTutorial0"), Title::GetTutorialStr(2));

    engine::Prefs::SetInt(Consts::Key_TutorialIndex, 6);
    const int gold = Gold();
    // The click from 6 to 7 ends the tutorial: it shows the farewell toast, pays 1000 gold, stores
    // the done flag, hides both hints and resumes the battle.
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
    // Both objects are switched on by hand, to tell what a check still touches after the end: it
    // hides the hand but leaves the button alone.
    Find("hand")->SetActive(true);
    title->CheckTutorial();
    EXPECT_TRUE(Shown("btnTutorial1"));
    EXPECT_FALSE(Shown("hand")) << "pointers are hidden by every check";
    EXPECT_EQ(Gold(), gold + 1000) << "the gift is paid once";
}

// Index 7 still has a text of its own. Past the end at 8 and below zero at -1, the same closing
// line is returned.
TEST_F(TutorialTest, TutorialHintTexts) {
    EXPECT_EQ(Title::GetTutorialStr(1), "4초에 1장씩 고용권이 쌓이고 8장까지 손에 쥘 수 있지.");
    EXPECT_EQ(Title::GetTutorialStr(7), "가장 강력한 사람은 누구일까? 1만 다운로드가 넘으면 더 강한 사람이 추가된다던데.");
    EXPECT_EQ(Title::GetTutorialStr(8), "이쯤 하면 됐네");
    EXPECT_EQ(Title::GetTutorialStr(-1), "이쯤 하면 됐네");
}

}  // namespace
}  // namespace game::shelltest
