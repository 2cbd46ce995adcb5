// The panels' lists answer the mouse wheel as they answer a drag.
#include "game/progression/panels/PanelsHarness.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

using testsupport::panels::PanelBoard;
using testsupport::panels::UpgradeList;

TEST(ListWheel, TheWheelOverTheUpgradeListScrollsItAndPressesNothing) {
    // Every hero made, so the list is longer than its window.
    PanelBoard p([] { engine::Prefs::SetInt("Key_UnlockedIndex", 14); });
    p.T().OnOpenUpgradeClick();
    p.H().Step();
    engine::GameObject* content = p.H().Find(UpgradeList);
    ASSERT_NE(content, nullptr);
    const auto top = [&] { return engine::UiRect::Of(content->transform).Top(); };
    const float atRest = top();
    const int gold = PanelBoard::Gold();
    // Over the first row's upgrade button, which must not take it as a press.
    const engine::Vec3 button = p.H().Find(std::string(UpgradeList) + "/item (0)/btnUpgrade")->transform.Position();
    engine::EventSystem::Current()->Scroll({button.x, button.y}, {0.0f, -2.0f});
    p.H().Step();
    EXPECT_FLOAT_EQ(top(), atRest + 100.0f) << "two notches towards the player move the list up";
    EXPECT_EQ(PanelBoard::Gold(), gold);
    EXPECT_EQ(PanelBoard::Level(0), 0);

    engine::EventSystem::Current()->Scroll({button.x, button.y}, {0.0f, 10.0f});
    p.H().Step();
    EXPECT_FLOAT_EQ(top(), atRest) << "and back no further than the top";
}

}  // namespace
