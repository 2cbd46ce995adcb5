// Where cards may stand, and what happens to a saved board in the first
// frames of a screen: every card stays where it can be picked up again, and
// no press can save a board before the saved one has been read.
#include "BoardHarness.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using game::Consts;
using testsupport::BoardHarness;

void WriteCards(const std::vector<std::pair<int, engine::Vec2>>& cards) {
    for (size_t i = 0; i < cards.size(); ++i) {
        engine::Prefs::SetInt(fmt::format(Consts::Key_MergingHeroFormat, i), cards[i].first);
        engine::Prefs::SetFloat(fmt::format(Consts::Key_MergingHeroPosXFormat, i), cards[i].second.x);
        engine::Prefs::SetFloat(fmt::format(Consts::Key_MergingHeroPosYFormat, i), cards[i].second.y);
    }
    engine::Prefs::SetInt(Consts::Key_HeroCount, static_cast<int>(cards.size()));
}

std::vector<std::pair<int, engine::Vec2>> StoredCards(engine::PrefStore& store) {
    std::vector<std::pair<int, engine::Vec2>> out;
    const int n = store.GetInt(Consts::Key_HeroCount, 0);
    for (int i = 0; i < n; ++i) {
        out.push_back({store.GetInt(fmt::format(Consts::Key_MergingHeroFormat, i), -1),
                       {store.GetFloat(fmt::format(Consts::Key_MergingHeroPosXFormat, i), 0.0f),
                        store.GetFloat(fmt::format(Consts::Key_MergingHeroPosYFormat, i), 0.0f)}});
    }
    return out;
}

const std::vector<std::pair<int, engine::Vec2>> TwoCards = {{3, {150.0f, 320.0f}}, {5, {450.0f, 380.0f}}};

// A point of the card's rectangle that hits the card (or a part of it)
// first: where nothing lies over it, a press there picks it up.
std::optional<engine::Vec2> PressPoint(engine::GameObject* card) {
    auto* events = engine::EventSystem::Current();
    const engine::Vec3 c = card->transform.Position();
    const float half = card->transform.size.x * card->transform.localScale.x / 2;
    for (float dx = -0.9f; dx <= 0.9f; dx += 0.1f) {
        for (float dy = -0.9f; dy <= 0.9f; dy += 0.1f) {
            const engine::Vec2 at{c.x + dx * half, c.y + dy * half};
            engine::GameObject* hit = events->Raycast(at);
            if (hit && (hit == card || hit->transform.IsChildOf(&card->transform))) return at;
        }
    }
    return std::nullopt;
}

bool CanBePressed(engine::GameObject* card) { return PressPoint(card).has_value(); }

}  // namespace

// A script's first action and the frame's first press come after the screen
// has started: the summon adds to the saved board instead of replacing it.
TEST(FirstFrame, AClickBeforeTheFirstFrameKeepsTheSavedBoard) {
    testsupport::GameHarness h;
    engine::SceneManager::Register("Title", game::TitleScene::Build);
    WriteCards(TwoCards);
    engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
    h.Restart();  // booted; no frame has run yet
    ASSERT_TRUE(h.Run("click Bottom/btnSummon"));
    h.Step();
    const auto stored = StoredCards(h.Store());
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].first, 3);
    EXPECT_FLOAT_EQ(stored[0].second.x, 150.0f);
    EXPECT_EQ(stored[1].first, 5);
    EXPECT_FLOAT_EQ(stored[1].second.y, 380.0f);
}

// The game-over restart reloads the screen at the end of a frame; a press
// already queued for the next frame reaches the new screen after its start.
TEST(FirstFrame, APressInTheFirstFrameAfterAReloadKeepsTheBoard) {
    BoardHarness b([] { WriteCards(TwoCards); });
    engine::SceneManager::LoadScene("Title");
    b.h.Step();  // the reload runs at the end of this frame
    auto* events = engine::EventSystem::Current();
    const engine::Vec3 summon = b.h.Find("Bottom/btnSummon")->transform.Position();
    events->PointerDown({summon.x, summon.y});
    events->PointerUp({summon.x, summon.y});
    b.h.Step();
    b.h.Step();
    EXPECT_EQ(b.Indices().size(), 3u);
    const auto stored = StoredCards(b.h.Store());
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].first, 3);
    EXPECT_EQ(stored[1].first, 5);
}

TEST(FirstFrame, TheBoardIsNeverSavedBeforeItIsLoaded) {
    BoardHarness b([] { WriteCards(TwoCards); });
    auto& t = b.T();
    ASSERT_TRUE(t.CardsLoaded());
    // A board that has not loaded yet (a second screen being built) refuses
    // to save rather than write its empty list over the store.
    engine::GameObject* other = engine::GameObject::Create("other");
    auto* early = other->AddComponent<game::CardBoard>();
    early->SaveCards();
    EXPECT_EQ(StoredCards(b.h.Store()).size(), 2u);
    EXPECT_TRUE(b.h.Logs().Contains("board not saved: the saved board has not been loaded yet"));
    engine::Destroy(other);
    b.h.Step();
}

// Saved places off the board (older layouts, a drop on a bar, damage) come
// back inside it, where the card can be seen whole.
TEST(BoardArea, SavedPlacesOutsideTheBoardAreBroughtIn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BoardHarness b([&] {
        WriteCards({{1, {700.0f, 400.0f}}, {2, {-50.0f, 2000.0f}}, {3, {360.0f, 100.0f}}, {4, {nan, 500.0f}},
                    {5, {300.0f, 500.0f}}});
    });
    const auto& t = b.T();
    const std::vector<engine::Vec2> expected = {{t.Board->CardAreaMax.x, 400.0f},
                                                {t.Board->CardAreaMin.x, t.Board->CardAreaMax.y},
                                                {360.0f, t.Board->CardAreaMin.y},
                                                {(t.Board->CardAreaMin.x + t.Board->CardAreaMax.x) / 2, 500.0f},
                                                {300.0f, 500.0f}};
    ASSERT_EQ(t.Board->HeroList.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(BoardHarness::At(t.Board->HeroList[i].Get()).x, expected[i].x);
        EXPECT_FLOAT_EQ(BoardHarness::At(t.Board->HeroList[i].Get()).y, expected[i].y);
        EXPECT_TRUE(CanBePressed(t.Board->HeroList[i].Get()));
    }
}

// Dropped on a bar or past the edge, a card stays on the board; dropped on a
// card it cannot merge with, it lies on top of it.
TEST(BoardArea, DropsLandInsideTheBoardAndOnTop) {
    struct Case {
        engine::Vec2 to;
        const char* where;
    };
    for (const Case c : {Case{{360.0f, 120.0f}, "bottom bar"}, Case{{360.0f, 1240.0f}, "top labels"},
                         Case{{715.0f, 500.0f}, "right edge"}}) {
        SCOPED_TRACE(c.where);
        BoardHarness b;
        engine::GameObject* card = b.Put(2, {300.0f, 400.0f});
        b.h.Drag({300.0f, 400.0f}, c.to);
        b.h.Step();
        const auto& t = b.T();
        const engine::Vec2 at = BoardHarness::At(card);
        EXPECT_GE(at.x, t.Board->CardAreaMin.x);
        EXPECT_LE(at.x, t.Board->CardAreaMax.x);
        EXPECT_GE(at.y, t.Board->CardAreaMin.y);
        EXPECT_LE(at.y, t.Board->CardAreaMax.y);
        EXPECT_TRUE(CanBePressed(card));
        EXPECT_FLOAT_EQ(b.h.Store().GetFloat("Key_MergingBladesPosYFormat0", 0.0f), at.y);
    }

    BoardHarness b;
    engine::GameObject* dragged = b.Put(1, {200.0f, 400.0f});
    engine::GameObject* under = b.Put(2, {450.0f, 400.0f});
    b.h.Drag({200.0f, 400.0f}, {450.0f, 400.0f});
    b.h.Step();
    EXPECT_GT(dragged->transform.SiblingIndex(), under->transform.SiblingIndex());
    EXPECT_TRUE(CanBePressed(dragged));
}

// However many cards the board holds, arrange puts every one where it can be
// pressed, inside the board.
TEST(BoardArea, ArrangeFitsTheWholeBoard) {
    for (int count : {10, 33, 60, 130}) {
        SCOPED_TRACE(count);
        BoardHarness b([count] {
            std::vector<std::pair<int, engine::Vec2>> cards;
            for (int i = 0; i < count; ++i) cards.push_back({i % 14, {360.0f, 500.0f}});
            WriteCards(cards);
            engine::Prefs::SetInt(Consts::Key_PopulationLevel, count);
        });
        auto& t = b.T();
        t.OnArrangeClick();
        b.h.StepSeconds(0.4);
        ASSERT_EQ(t.Board->HeroList.size(), static_cast<size_t>(count));
        std::set<std::pair<float, float>> places;
        for (const auto& card : t.Board->HeroList) {
            const engine::Vec2 at = BoardHarness::At(card.Get());
            places.insert({at.x, at.y});
            EXPECT_GE(at.x, t.Board->CardAreaMin.x - 0.01f);
            EXPECT_LE(at.x, t.Board->CardAreaMax.x + 0.01f);
            EXPECT_GE(at.y, t.Board->CardAreaMin.y - 0.01f);
            EXPECT_LE(at.y, t.Board->CardAreaMax.y + 0.01f);
            EXPECT_TRUE(CanBePressed(card.Get())) << "card at " << at.x << ", " << at.y;
        }
        EXPECT_EQ(places.size(), static_cast<size_t>(count)) << "each card on its own place";

        // The first card lies under all its neighbours; it is still dragged
        // away by hand.
        engine::GameObject* first = t.Board->HeroList.front().Get();
        const auto from = PressPoint(first);
        ASSERT_TRUE(from);
        const engine::Vec2 to{360.0f, 1000.0f};
        b.h.Drag(*from, to);
        b.h.Step();
        const engine::Vec2 at = BoardHarness::At(first);
        EXPECT_NEAR(at.x, to.x, 0.01f);
        EXPECT_NEAR(at.y, to.y, 0.01f);
    }
}
