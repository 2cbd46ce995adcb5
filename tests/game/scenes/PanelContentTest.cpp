/*
 * Checks that the scene's panels contain what the controller and the panel scripts rely on, and
 * that the gold arithmetic stays within int. Objects are found by path, so a renamed or moved one
 * is reported here by its path and not as a failure in some purchase test. Further tests look at
 * the components on the buttons, their place inside the scroll window, closing, and the initial
 * state of the unlock countdown. The last test needs no board and calls GoldMath directly.
 */
#include "game/progression/panels/PanelsHarness.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/progression/GoldMath.h"
#include "game/progression/RowTemplate.h"
#include "game/progression/panels/UnlockRewardPanel.h"
#include "game/progression/panels/UpgradePanel.h"
#include "game/progression/panels/UtilityPanel.h"
#include "game/ui/AutoClose.h"
#include "game/ui/UIParticle.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using testsupport::panels::PanelBoard;
using testsupport::panels::UpgradeList;
using testsupport::panels::UtilList;

TEST(PanelContent, EveryPopupHoldsTheObjectsTheControllerLooksUp) {
    PanelBoard p;
    const std::string upgradeRow = std::string(UpgradeList) + "/item (0)/";
    const std::string summon = std::string(UtilList) + "/itemSummon/";
    const std::string population = std::string(UtilList) + "/itemPopulation/";
    const std::vector<std::string> paths = {
        "Popups/pnlUpgrade/btnClose",
        upgradeRow + "Image",
        upgradeRow + "lblIndex",
        upgradeRow + "lblLevel",
        upgradeRow + "lblAtt",
        upgradeRow + "btnUpgrade/lblPrice",
        upgradeRow + "lblLock",
        std::string(UpgradeList) + "/comingSoon",
        "Popups/pnlUtil/btnClose",
        "Popups/pnlUtil/btnArrange",
        summon + "lblLevel",
        summon + "lblDescription",
        summon + "btnUpgrade/lblPrice",
        population + "lblLevel",
        population + "lblDescription",
        population + "btnUpgrade/lblPrice",
        "Popups/pnlUnlockReward/content/imgIcon",
        "Popups/pnlUnlockReward/btnGet/lbl",
        "Popups/pnlUnlockReward/btnGetAds/lbl",
    };
    for (const std::string& path : paths) EXPECT_NE(p.H().Find(path), nullptr) << path;
    // Each panel's behaviour sits on its own popup, and the controller's
    // names reach it there.
    ASSERT_NE(p.T().UpgradeScript.Get(), nullptr);
    EXPECT_EQ(p.T().UpgradeScript->gameObject, p.H().Find("Popups/pnlUpgrade"));
    ASSERT_NE(p.T().UtilityScript.Get(), nullptr);
    EXPECT_EQ(p.T().UtilityScript->gameObject, p.H().Find("Popups/pnlUtil"));
    ASSERT_NE(p.T().UnlockScript.Get(), nullptr);
    EXPECT_EQ(p.T().UnlockScript->gameObject, p.H().Find("Popups/pnlUnlockReward"));
    // This text is more than decoration: a purchase reads the row's index from it, so the scene's
    // own row has to carry "0" from the start.
    EXPECT_EQ(p.Row(0, "lblIndex"), "0");

    // The first row is the recipe of every later row.
    auto* source = p.H().Find(std::string(UpgradeList) + "/item (0)")->GetComponent<game::RowTemplate>();
    ASSERT_NE(source, nullptr);
    // The addresses are compared, so the row must refer to the shared template itself; an equal
    // copy would not pass.
    EXPECT_EQ(source->Recipe, &game::PanelContent::UpgradeRowTemplate());
}

TEST(PanelContent, UpgradeButtonsCarryTheirSoundAndBurst) {
    PanelBoard p;
    const std::vector<std::string> buttons = {
        std::string(UpgradeList) + "/item (0)/btnUpgrade",
        std::string(UtilList) + "/itemSummon/btnUpgrade",
        std::string(UtilList) + "/itemPopulation/btnUpgrade",
    };
    for (const std::string& path : buttons) {
        SCOPED_TRACE(path);
        engine::GameObject* btn = p.H().Find(path);
        ASSERT_NE(btn, nullptr);
        EXPECT_NE(btn->GetComponent<engine::Button>(), nullptr);
        ASSERT_NE(btn->GetComponent<engine::AudioSource>(), nullptr);
        // The AudioSource alone would be silent; it needs a clip assigned for a purchase to be
        // heard.
        EXPECT_NE(btn->GetComponent<engine::AudioSource>()->clip, nullptr);
        auto* burst = btn->GetComponent<game::UIParticle>();
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->IsBurst);
        EXPECT_FALSE(burst->PlayOnStart) << "a burst only when a level is bought";
        EXPECT_NE(burst->ParticleTemplate, nullptr);
    }
}

TEST(PanelContent, ButtonsAScriptPressesAreInsideTheirVisibleList) {
    PanelBoard p;
    // Both popups are shown before the single step, so each list is active for that frame when the
    // button positions are read.
    p.T().ShowPanel(p.H().Find("Popups/pnlUpgrade"));
    p.T().ShowPanel(p.H().Find("Popups/pnlUtil"));
    p.H().Step();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(UpgradeList) + "/item (0)/btnUpgrade", "Popups/pnlUpgrade/scrollView/Viewport"},
        {std::string(UtilList) + "/itemSummon/btnUpgrade", "Popups/pnlUtil/scrollView/Viewport"},
        {std::string(UtilList) + "/itemPopulation/btnUpgrade", "Popups/pnlUtil/scrollView/Viewport"},
    };
    for (const auto& [button, viewport] : cases) {
        SCOPED_TRACE(button);
        const engine::Vec3 centre = p.H().Find(button)->transform.Position();
        // Only the centre of the button has to lie in the viewport; an edge may be cut off.
        EXPECT_TRUE(engine::UiRect::ContainsPoint(p.H().Find(viewport)->transform, {centre.x, centre.y}));
    }
}

TEST(PanelContent, CloseButtonsHidePopups) {
    PanelBoard p;
    const std::vector<std::string> popups = {"Popups/pnlUpgrade", "Popups/pnlUtil"};
    for (const std::string& popup : popups) {
        SCOPED_TRACE(popup);
        p.T().ShowPanel(p.H().Find(popup));
        p.H().Step();
        ASSERT_TRUE(p.H().Click(popup + "/btnClose"));
        EXPECT_FALSE(p.H().IsActive(popup));
        EXPECT_FALSE(p.T().Paused);
    }
}

TEST(PanelContent, UnlockCountdownPressesThePlainRewardAndStartsOff) {
    PanelBoard p;
    engine::GameObject* popup = p.H().Find("Popups/pnlUnlockReward");
    auto* countdown = popup->GetComponent<game::AutoClose>();
    ASSERT_NE(countdown, nullptr);
    // The countdown and its label start off because the unlock popup turns them on only during
    // auto play. If it started enabled, the popup would close itself in front of a player who is
    // still choosing.
    EXPECT_FALSE(countdown->IsEnabled());
    ASSERT_TRUE(countdown->Lbl);
    EXPECT_FALSE(countdown->Lbl->gameObject->ActiveSelf());
    // The countdown ends by pressing this very button, so running out of time pays the plain
    // amount and never the triple one.
    EXPECT_EQ(countdown->AutoButton.Get(), p.H().Find("Popups/pnlUnlockReward/btnGet")->GetComponent<engine::Button>());
}

TEST(GoldMath, SumsAndDifferencesStayInsideTheStoredRange) {
    struct Case {
        int a, b, add, sub, mul;
    };
    // Results outside int are held at the nearest limit instead of wrapping. 0 - INT_MIN would be
    // 2147483648 and becomes INT_MAX, INT_MIN - 1 stays at INT_MIN, and 2000000000 + 2000000000
    // becomes INT_MAX. The row with 100 and 30 shows that ordinary sums pass through unchanged.
    const Case table[] = {
        {100, 30, 130, 70, 3000},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX, 0},
        {2000000000, 2000000000, INT_MAX, 0, INT_MAX},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(game::GoldMath::Add(c.a, c.b), c.add);
        EXPECT_EQ(game::GoldMath::Sub(c.a, c.b), c.sub);
        EXPECT_EQ(game::GoldMath::Mul(c.a, c.b), c.mul);
    }
    // The two values sit on either side of the limit: INT_MAX - 1 still has room for one more
    // level, INT_MAX has none. The panels' refusals at the largest level correspond to the second
    // case.
    EXPECT_TRUE(game::GoldMath::CanRaise(INT_MAX - 1));
    EXPECT_FALSE(game::GoldMath::CanRaise(INT_MAX));
}

}  // namespace
