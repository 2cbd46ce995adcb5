#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VerticalLayout.h"

#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

// A 400-tall viewport at (360, 640) over a list of ten 100-tall rows.
class ScrollRectTest : public testing::UiTestScene {
protected:
    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;

    ScrollRectTest() {
        view = MakeImage("scrollView", canvas, {360, 640}, {500, 400});
        view->AddComponent<RectMask>();
        content = GameObject::Create("Content", &view->transform);
        content->transform.size = {500, 1000};
        auto* layout = content->AddComponent<VerticalLayout>();
        layout->fitHeight = true;
        // The {0, 0} is not where a row ends up: the layout stacks them down from the content's
        // top, at 740..840, 640..740 and so on.
        for (int i = 0; i < 10; ++i) MakeImage("row", content, {0, 0}, {400, 100});
        content->transform.GetChild(0)->gameObject->AddComponent<Button>()->onClick.Subscribe([this] { ++clicks; });
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        Step();
    }

    float ContentTop() const { return UiRect::Of(content->transform).Top(); }
};

TEST_F(ScrollRectTest, ContentStartsAtTheTopAndDragsWithinLimits) {
    EXPECT_FLOAT_EQ(ContentTop(), 840);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    events.PointerDown({360, 700});
    events.PointerMove({360, 720});
    events.PointerMove({360, 900});
    events.PointerUp({360, 900});
    Step();
    EXPECT_FLOAT_EQ(ContentTop(), 1040);  // moved with the finger: 200 up

    events.PointerDown({360, 500});
    // The finger travels 700, but the content can rise no more than 1000 - 400 = 600 before its
    // bottom reaches 440.
    events.PointerMove({360, 1200});
    events.PointerUp({360, 1200});
    Step();
    EXPECT_FLOAT_EQ(ContentTop(), 840 + 600);  // bottom meets the viewport's bottom
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    scroll->SetVerticalNormalizedPosition(1);
    // No frame runs after the setter, so it has to move the content at once.
    EXPECT_FLOAT_EQ(ContentTop(), 840);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportCannotBeHit) {
    // Row 4 spans 340..440 below the viewport's bottom edge at 440.
    EXPECT_EQ(events.Raycast({360, 400}), nullptr);
    EXPECT_EQ(events.Raycast({360, 790})->name, "row");
}

TEST_F(ScrollRectTest, ScrollingOverAButtonDoesNotClickIt) {
    events.PointerDown({360, 790});
    events.PointerMove({360, 850});
    events.PointerUp({360, 850});
    Step();
    EXPECT_EQ(clicks, 0);
    // The first row now spans 800..900, its upper part hidden above the viewport.
    events.PointerDown({360, 860});
    // 860 lies inside the row but above the viewport's top at 840, so the mask rejects it; 820
    // below lies inside both.
    events.PointerUp({360, 860});
    Step();
    EXPECT_EQ(clicks, 0);
    events.PointerDown({360, 820});
    events.PointerUp({360, 820});
    Step();
    EXPECT_EQ(clicks, 1);
}

// The wheel moves the list under the pointer by its sensitivity per notch,
// towards the top when turned away from the player, and never past either
// end; over a row it reaches the list through the row's ancestors, and it
// clicks nothing.
TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderThePointerWithinLimits) {
    scroll->scrollSensitivity = 50;
    struct Turn {
        Vec2 at;
        float notches;
        float top;  // the content's top edge afterwards
    };
    const Turn turns[] = {
        {{360, 790}, 1, 840},       // already at the top: nothing above to show
        {{360, 790}, -3, 990},      // towards the player: 150 further down the list
        {{360, 500}, 0.5f, 965},    // half a notch from a touchpad, over another row
        {{360, 300}, -3, 965},      // below the viewport: not this list
        {{100, 640}, -3, 965},      // beside it
        {{360, 640}, -40, 1440},    // far past the end: the bottom meets the viewport's
        {{360, 640}, 100, 840},     // and back to the top
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(::testing::Message() << t.notches << " notches at " << t.at.x << "," << t.at.y);
        events.Scroll(t.at, {0, t.notches});
        Step();
        EXPECT_FLOAT_EQ(ContentTop(), t.top);
    }
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine
