/*
 * Checks how pointer input becomes handler calls, raycast hits and button clicks in a small UI
 * scene. Tests queue pointer events on the event system, then run Step, which delivers them in
 * order. Test components append "kind:object" entries to a log owned by the fixture, and comparing
 * the whole log catches extra, missing and misordered calls alike. The raycast cases instead
 * arrange two overlapping images and ask directly which object is hit. The button tests build on
 * the drag fixture, because whether a press becomes a click also depends on whether a drag began.
 */
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include "engine/ui/UiTestScene.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::UiTestScene;

// Writes every pointer event it gets as "kind:object" into a shared log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    // The log is borrowed, not owned: it must outlive the component's last event.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}

    // Copies of the event data in delivery order, so a test can inspect what a handler saw after
    // the call has returned.
    std::vector<PointerEventData> received;

    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
    void OnDrop(PointerEventData& d) override { Note("drop", d); }

private:
    // The entry takes the name from the owning game object, so this works only once the component
    // is attached to one.
    void Note(const char* kind, PointerEventData& d) {
        _log->push_back(std::string(kind) + ":" + std::string(gameObject->name));
        received.push_back(d);
    }
    std::vector<std::string>* _log;
};

// Only the drag-and-drop handlers, like a board card.
class DragCard : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler {
public:
    explicit DragCard(std::vector<std::string>* log) : _log(log) {}
    // Optional per-test reactions. Each runs after its event is logged, so the entry is there even
    // if the reaction destroys or disables the card. The check before each call matters because
    // calling an empty std::function throws.
    std::function<void(PointerEventData&)> onBegin, onDrop, onEnd;

    void OnBeginDrag(PointerEventData& d) override {
        _log->push_back("begin:" + std::string(gameObject->name));
        if (onBegin) onBegin(d);
    }
    void OnDrag(PointerEventData&) override { _log->push_back("drag:" + std::string(gameObject->name)); }
    void OnEndDrag(PointerEventData& d) override {
        _log->push_back("end:" + std::string(gameObject->name));
        if (onEnd) onEnd(d);
    }
    void OnDrop(PointerEventData& d) override {
        _log->push_back("drop:" + std::string(gameObject->name));
        if (onDrop) onDrop(d);
    }

private:
    std::vector<std::string>* _log;
};

using Log = std::vector<std::string>;

class EventSystemTest : public UiTestScene {
protected:
    Log log;

    // Cards made later lie above earlier ones where they overlap, since later siblings win the
    // raycast.
    GameObject* MakeCard(const std::string& name, Vec2 pos) {
        GameObject* go = MakeImage(name, canvas, pos);
        go->AddComponent<DragCard>(&log);
        return go;
    }

    // Queues a whole gesture and delivers it in a single Step. From x 100 to 400 with three steps
    // the moves land on 200, 300 and 400. The last move is already at the release point, so the
    // release adds no further drag and the log holds one "drag" per step. The float casts are
    // needed: integer division would give 0 for every step but the last.
    void Drag(Vec2 from, Vec2 to, int steps = 3) {
        events.PointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            events.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        events.PointerUp(to);
        Step();
    }
};

TEST_F(EventSystemTest, DragDeliversBeginDragsThenDropOnTargetThenEndOnDragged) {
    GameObject* a = MakeCard("a", {100, 100});
    GameObject* b = MakeCard("b", {400, 100});
    auto* bRec = b->GetComponent<DragCard>();
    PointerEventData dropData;
    // Copies the data during the drop, because the assertions run after the gesture has ended.
    bRec->onDrop = [&](PointerEventData& d) { dropData = d; };

    Drag({100, 100}, {400, 100});

    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drag:a", "drag:a", "drop:b", "end:a"}));
    EXPECT_EQ(dropData.pointerDrag, a);
    EXPECT_EQ(dropData.pointerCurrentRaycast.gameObject, b);
    EXPECT_EQ(dropData.position, (Vec2{400, 100}));
    EXPECT_EQ(dropData.pressPosition, (Vec2{100, 100}));
    EXPECT_FALSE(events.IsDragging());
}

// Queuing alone calls no handler, and a drag stays open across frames until its release. The
// release at x 160 is past the card's right edge at 150, so nothing lies under the pointer and no
// drop is logged.
TEST_F(EventSystemTest, EventsWaitForTheNextFrameAndKeepTheirOrder) {
    MakeCard("a", {100, 100});
    events.PointerDown({100, 100});
    events.PointerMove({150, 100});
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (Log{"begin:a", "drag:a"}));
    EXPECT_TRUE(events.IsDragging());
    events.PointerMove({160, 100});
    events.PointerUp({160, 100});
    Step();
    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drag:a", "end:a"}));
}

TEST_F(EventSystemTest, MovesWithinTheThresholdDoNotStartADrag) {
    MakeCard("a", {100, 100});
    events.PointerDown({100, 100});
    events.PointerMove({103, 103});  // 4.2 units away
    events.PointerUp({103, 103});
    Step();
    EXPECT_TRUE(log.empty());
}

// No move is queued at all here. The release is 300 units from the press, so it must itself begin
// the drag and send one drag call before the drop.
TEST_F(EventSystemTest, ReleaseAwayFromTheLastMoveDragsThere) {
    MakeCard("a", {100, 100});
    MakeCard("b", {400, 100});
    events.PointerDown({100, 100});
    events.PointerUp({400, 100});
    Step();
    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drop:b", "end:a"}));
}

TEST_F(EventSystemTest, DraggedCardSwitchedOffForHitsLetsTheDropReachTheCardBelow) {
    // b lies under a; a hides itself from the pointer when picked up, as a board card does.
    GameObject* b = MakeCard("b", {200, 200});
    // Created second, so it covers b completely and takes the press.
    GameObject* a = MakeCard("a", {200, 200});
    a->GetComponent<DragCard>()->onBegin = [&](PointerEventData&) {
        a->GetComponent<Image>()->raycastTarget = false;
        a->GetComponent<Image>()->SetEnabled(false);
    };
    ASSERT_EQ(events.Raycast({200, 200}), a);

    // The first move goes only to about (206.7, 200), yet it is already far enough to begin the
    // drag, so all three moves are logged. The drag keeps going to a although a can no longer be
    // hit, while the drop looks for what is under the pointer and finds b.
    Drag({200, 200}, {220, 200});

    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drag:a", "drag:a", "drop:b", "end:a"}));
    EXPECT_EQ(events.Raycast({200, 200}), b);
}

TEST_F(EventSystemTest, ReleaseOverNothingEndsTheDragWithoutADrop) {
    MakeCard("a", {100, 100});
    Drag({100, 100}, {600, 1000});
    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drag:a", "drag:a", "end:a"}));
}

// The raycast returns the topmost image even if it handles nothing, and the search for a handler
// then climbs its parents. This applies to both ends of the gesture: picture leads to card for the
// drag, label leads to target for the drop.
TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestAncestor) {
    GameObject* card = MakeCard("card", {100, 100});
    GameObject* picture = MakeImage("picture", card, {100, 100}, {50, 50});  // on top, no handlers
    GameObject* target = MakeCard("target", {400, 400});
    MakeImage("label", target, {400, 400}, {50, 50});
    ASSERT_EQ(events.Raycast({100, 100}), picture);

    Drag({100, 100}, {400, 400});

    EXPECT_EQ(log, (Log{"begin:card", "drag:card", "drag:card", "drag:card", "drop:target", "end:card"}));
}

TEST_F(EventSystemTest, DropThatDestroysBothCardsStillEndsTheDragAndNothingCrashesLater) {
    GameObject* a = MakeCard("a", {100, 100});
    GameObject* b = MakeCard("b", {400, 100});
    Handle<GameObject> aHandle = a;
    // Both objects are destroyed from inside the drop call, yet a must still receive its end
    // afterwards. By the end of that Step the handle to a is empty.
    b->GetComponent<DragCard>()->onDrop = [&](PointerEventData& d) {
        Destroy(d.pointerDrag);
        Destroy(b);
    };
    Drag({100, 100}, {400, 100});
    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drag:a", "drag:a", "drop:b", "end:a"}));
    EXPECT_FALSE(aHandle);
    // Repeats the gesture backwards over the places where the cards were. The log stays at six
    // entries, so neither card reacts any more.
    Drag({400, 100}, {100, 100});
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(EventSystemTest, DraggedObjectDestroyedMidDragGetsNothingMore) {
    GameObject* a = MakeCard("a", {100, 100});
    MakeCard("b", {400, 100});
    events.PointerDown({100, 100});
    events.PointerMove({150, 100});
    Step();
    // Destroyed between frames with the drag still open. The Step lets the removal take effect
    // before the next move arrives. The card under the release still gets its drop, but there is
    // no drag or end for the object that is gone.
    Destroy(a);
    Step();
    events.PointerMove({400, 100});
    events.PointerUp({400, 100});
    Step();
    EXPECT_EQ(log, (Log{"begin:a", "drag:a", "drop:b"}));
}

// --- Raycasts ---------------------------------------------------------------

struct RaycastCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and reach the
    // scene only through the two objects passed in.
    void (*arrange)(GameObject* below, GameObject* above);
    const char* expected;  // name of the object hit at (300, 300), or "" for none
};

// A failure names the case, not the bytes of the struct.
void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }

// Each case's name also becomes part of its test name, so names must be unique and use only
// characters GoogleTest accepts there.
class RaycastTest : public UiTestScene, public ::testing::WithParamInterface<RaycastCase> {};

// Both images start at the same place, with above on top as the later sibling. No Step runs
// between arranging and asking, so the raycast must see changes at once, including a Destroy made
// just before it.
TEST_P(RaycastTest, FindsTheTopmostEligibleImage) {
    GameObject* below = MakeImage("below", canvas, {300, 300});
    GameObject* above = MakeImage("above", canvas, {300, 300});
    GetParam().arrange(below, above);
    GameObject* hit = events.Raycast({300, 300});
    EXPECT_EQ(hit ? std::string(hit->name) : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RaycastCase{"LaterSiblingWins", [](GameObject*, GameObject*) {}, "above"},
        RaycastCase{"SiblingOrderNotCreationOrder", [](GameObject*, GameObject* a) { a->transform.SetAsFirstSibling(); }, "below"},
        RaycastCase{"RaycastTargetOffPassesThrough", [](GameObject*, GameObject* a) { a->GetComponent<Image>()->raycastTarget = false; }, "below"},
        RaycastCase{"DisabledImageIsNotHit", [](GameObject*, GameObject* a) { a->GetComponent<Image>()->SetEnabled(false); }, "below"},
        RaycastCase{"InactiveObjectIsNotHit", [](GameObject*, GameObject* a) { a->SetActive(false); }, "below"},
        RaycastCase{"InactiveParentHidesChild",
                    [](GameObject* b, GameObject* a) {
                        // Only the parent is switched off; the child's own active flag is
                        // untouched, so the miss must come from the parent's state.
                        a->transform.SetParent(&b->transform);
                        b->SetActive(false);
                    },
                    ""},
        RaycastCase{"ChildIsAboveItsParent",
                    [](GameObject* b, GameObject* a) {
                        b->transform.SetAsLastSibling();
                        a->transform.SetParent(&b->transform);
                    },
                    "above"},
        RaycastCase{"ParentsLaterSiblingCoversChild",
                    [](GameObject* b, GameObject* a) {
                        // The child is created last but sits inside below's subtree. Sibling order
                        // among the parents decides first, so above still covers it.
                        GameObject* child = GameObject::Create("child", &b->transform);
                        child->AddComponent<Image>();
                        child->transform.SetPosition({300, 300, 0});
                        a->GetComponent<Image>()->raycastTarget = true;
                    },
                    "above"},
        RaycastCase{"DestroyedObjectIsNotHit", [](GameObject*, GameObject* a) { Destroy(a); }, "below"},
        RaycastCase{"PointOutsideBoth",
                    [](GameObject* b, GameObject* a) {
                        b->transform.SetPosition({500, 500, 0});
                        a->transform.SetPosition({100, 100, 0});
                    },
                    ""},
        RaycastCase{"SmallRectScaledUpByParentIsHit",
                    [](GameObject* b, GameObject* a) {
                        b->SetActive(false);
                        GameObject* holder = GameObject::Create("holder", a->transform.Parent());
                        holder->transform.localScale = {3, 3, 1};
                        holder->transform.SetPosition({270, 270, 0});
                        GameObject* small = GameObject::Create("small", &holder->transform);
                        small->AddComponent<Image>();
                        // Scaled by 3 around x 270, the rect spans 240 to 300 and the hit lands
                        // exactly on its corner. Unscaled it would end at 280 and miss.
                        small->transform.size = {20, 20};  // 60x60 on the canvas, reaching 300
                        a->SetActive(false);
                    },
                    "small"},
        RaycastCase{"TextIsNoTargetByDefault",
                    [](GameObject*, GameObject* a) {
                        a->GetComponent<Image>()->SetEnabled(false);
                        a->AddComponent<Text>();
                    },
                    "below"},
        RaycastCase{"TextCanBeATarget",
                    [](GameObject*, GameObject* a) {
                        a->GetComponent<Image>()->SetEnabled(false);
                        a->AddComponent<Text>()->raycastTarget = true;
                    },
                    "above"},
        RaycastCase{"ObjectsOffTheCanvasAreIgnored",
                    [](GameObject*, GameObject* a) {
                        a->transform.SetParent(nullptr);
                        // Last among its new siblings too, so order can't be what excludes it.
                        a->transform.SetAsLastSibling();
                    },
                    "below"}),
    [](const ::testing::TestParamInfo<RaycastCase>& p) { return std::string(p.param.name); });

// The images are 100 units square, so a spans x 50 to 150 and b spans 100 to 200. The point at x
// 150 is on a's edge and inside b, and (200, 150) is b's corner; both edges count as inside.
TEST_F(EventSystemTest, RaycastAllListsTopmostFirstAndRectEdgesCount) {
    GameObject* a = MakeImage("a", canvas, {100, 100});
    GameObject* b = MakeImage("b", canvas, {150, 100});
    EXPECT_EQ(events.RaycastAll({150, 100}), (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(events.RaycastAll({200, 150}), (std::vector<GameObject*>{b}));
    EXPECT_TRUE(events.RaycastAll({200.5f, 100}).empty());
    EXPECT_TRUE(UiRect::ContainsPoint(a->transform, {50, 50}));
    EXPECT_FALSE(UiRect::ContainsPoint(a->transform, {49.9f, 50}));
}

TEST_F(EventSystemTest, NoCanvasNoHits) {
    MakeImage("a", canvas, {100, 100});
    canvas->SetActive(false);
    EXPECT_EQ(events.Raycast({100, 100}), nullptr);
    EXPECT_EQ(Canvas::Main(), nullptr);
}

// --- Clicks -----------------------------------------------------------------

class ButtonTest : public EventSystemTest {
protected:
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        // The button covers x 260 to 460 and y 600 to 680, which makes (360, 800) a point clearly
        // off it.
        buttonObject = MakeImage("button", canvas, {360, 640}, {200, 80});
        button = buttonObject->AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
    }

    void Tap(Vec2 down, Vec2 up) {
        events.PointerDown(down);
        events.PointerUp(up);
        Step();
    }
};

TEST_F(ButtonTest, TapFiresOnceAndOnlyWhenPressAndReleaseAreOnTheButton) {
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
    // An extra frame without input shows the click isn't delivered again.
    Step();
    EXPECT_EQ(clicks, 1);
    Tap({360, 640}, {360, 800});  // slid off before letting go
    Tap({360, 800}, {360, 640});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TapOnALabelInsideTheButtonClicksIt) {
    GameObject* label = GameObject::Create("label", &buttonObject->transform);
    label->AddComponent<Text>()->raycastTarget = true;
    ASSERT_EQ(events.Raycast({360, 640}), label);
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
}

// Each obstacle is lifted before the next is set, so every refused tap has a single cause. The
// last tap shows that the button works again afterwards.
TEST_F(ButtonTest, NoClickWhenNotInteractableDisabledOrInactive) {
    button->interactable = false;
    Tap({360, 640}, {360, 640});
    button->interactable = true;
    button->SetEnabled(false);
    Tap({360, 640}, {360, 640});
    button->SetEnabled(true);
    buttonObject->SetActive(false);
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 0);
    buttonObject->SetActive(true);
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADragIsNotAClick) {
    // A draggable list behind the button takes the drag.
    GameObject* list = MakeCard("list", {360, 640});
    // As a child of the list the button lies above it and takes the press, while the drag climbs
    // to the list, the nearest ancestor that handles it.
    buttonObject->transform.SetParent(&list->transform);
    events.PointerDown({360, 640});
    events.PointerMove({360, 660});
    // Returning to the press point doesn't undo the drag. Press and release are both on the
    // button, yet no click follows, and the list, being under the pointer through its child,
    // receives its own drop.
    events.PointerMove({360, 640});
    events.PointerUp({360, 640});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Log{"begin:list", "drag:list", "drag:list", "drop:list", "end:list"}));
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickHandlerThatDestroysTheButtonIsSafe) {
    // A second subscriber next to the counter from SetUp. The first tap counts once and destroys
    // the button, so the second tap finds nothing to click.
    button->onClick.Subscribe([this] { Destroy(buttonObject); });
    Tap({360, 640}, {360, 640});
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerDownUpAndClickGoToTheirHandlers) {
    GameObject* a = MakeImage("a", canvas, {100, 100});
    auto* rec = a->AddComponent<Recorder>(&log);
    events.PointerDown({100, 100});
    events.PointerUp({100, 100});
    Step();
    EXPECT_EQ(log, (Log{"down:a", "up:a", "click:a"}));
    // Stops the test here on a wrong count, since the next lines index the third entry, the click.
    ASSERT_EQ(rec->received.size(), 3u);
    EXPECT_EQ(rec->received[2].pointerPress, a);
    EXPECT_EQ(rec->received[2].clickCount, 1);
}

}  // namespace
}  // namespace engine
