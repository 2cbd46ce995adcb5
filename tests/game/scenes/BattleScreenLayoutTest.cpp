#include "support/GameHarness.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/scenes/BattleTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::UiRect;

bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.Left() >= outer.Left() - 0.5f && inner.Right() <= outer.Right() + 0.5f &&
           inner.Bottom() >= outer.Bottom() - 0.5f && inner.Top() <= outer.Top() + 0.5f;
}

const UiRect Screen{{engine::Canvas::Width / 2, engine::Canvas::Height / 2},
                    {engine::Canvas::Width, engine::Canvas::Height}};

// A popup the player cannot close, or whose panel runs off the screen, traps
// the battle in its pause.
TEST(BattleScreenLayout, EveryPopupFitsTheScreenAndCanBeClosed) {
    testsupport::GameHarness h;
    struct Case {
        const char* popup;
        const char* exit;  // the button that takes it down
    };
    const std::vector<Case> cases = {
        {"pnlGameOver", "btnGet"},  {"pnlGoldTeeth", "btnGet"}, {"pnlUpgrade", "btnClose"},
        {"pnlUtil", "btnClose"},    {"pnlAuto", "btnClose"},    {"pnlSetting", "btnClose"},
        {"pnlStage", "btnClose"},   {"pnlUnlockReward", "btnGet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        const std::string path = std::string("Popups/") + c.popup;
        engine::GameObject* popup = h.Find(path);
        ASSERT_NE(popup, nullptr);
        engine::GameObject* panel = popup->Find("panel");
        ASSERT_NE(panel, nullptr);
        const UiRect body = UiRect::Of(panel->transform);
        EXPECT_TRUE(Inside(body, Screen));
        engine::GameObject* exit = popup->Find(c.exit);
        ASSERT_NE(exit, nullptr);
        EXPECT_NE(exit->GetComponent<engine::Button>(), nullptr);
        auto* image = exit->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->raycastTarget);
        EXPECT_GT(image->color.a, 0.0f);
        EXPECT_TRUE(Inside(UiRect::Of(exit->transform), body));
    }
}

// New cards land between the bottom bar and the defended girl: a card under
// the bar cannot be picked up, a card over the girl hides her.
TEST(BattleScreenLayout, SummonAreaLiesBetweenTheBarAndTheGirl) {
    testsupport::GameHarness h;
    const float lb = h.Find("Bottom/btnSummon/summonLB")->transform.Position().y;
    const float rt = h.Find("Bottom/btnSummon/summonRT")->transform.Position().y;
    const UiRect bar = UiRect::Of(h.Find("Bottom")->transform);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float girlY = camera->WorldToScreenPoint(game::BattleTemplates::GirlPosition).y;
    // A resting card is 84 units tall.
    EXPECT_GE(lb - 42.0f, bar.Top() - 16.0f);
    EXPECT_LT(rt, girlY);
    EXPECT_LT(lb, rt);
}

}  // namespace
