// A new player's first minutes, through the real screen: the tutorial, the
// first summons, closing and opening the game, the first merge.
#include "PlaySession.h"

#include "engine/prefs/Prefs.h"
#include "game/battle/board/DragDropUI.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace e2e {

namespace {

using game::Consts;

struct SavedCard {
    int index;
    float x;
    float y;
    bool operator==(const SavedCard&) const = default;
};

std::vector<SavedCard> StoredBoard() {
    std::vector<SavedCard> out;
    const int count = engine::Prefs::GetInt(Consts::Key_HeroCount, 0);
    for (int i = 0; i < count; ++i) {
        out.push_back({engine::Prefs::GetInt(fmt::format(Consts::Key_MergingHeroFormat, i), -1),
                       engine::Prefs::GetFloat(fmt::format(Consts::Key_MergingHeroPosXFormat, i), -1.0f),
                       engine::Prefs::GetFloat(fmt::format(Consts::Key_MergingHeroPosYFormat, i), -1.0f)});
    }
    return out;
}

std::vector<SavedCard> ShownBoard(const game::Title& t) {
    std::vector<SavedCard> out;
    for (const auto& card : t.Board->HeroList) {
        const engine::Vec3 p = card->transform.Position();
        out.push_back({card->GetComponent<game::DragDropUI>()->UnitIndex(), p.x, p.y});
    }
    return out;
}

engine::Vec2 At(const engine::GameObject& go) {
    const engine::Vec3 p = go.transform.Position();
    return {p.x, p.y};
}

}  // namespace

TEST(FirstSession, TutorialSummonsRestartAndFirstMerge) {
    PlaySession s(7);
    s.Frame();
    EXPECT_TRUE(s.h.Logs().Contains("loaded count 0"));

    // The tutorial: three summon hints that hold the battle, four merge
    // hints, then the gift.
    ASSERT_TRUE(s.h.IsActive("btnTutorial0"));
    EXPECT_TRUE(s.T().Paused);
    for (int press = 0; press < 7; ++press) {
        SCOPED_TRACE(press);
        const char* hint = press < 3 ? "btnTutorial0" : "btnTutorial1";
        ASSERT_TRUE(s.h.IsActive(hint));
        EXPECT_EQ(s.h.Label(std::string(hint) + "/Text"), game::Title::GetTutorialStr(press));
        ASSERT_TRUE(s.h.Click(hint));
    }
    EXPECT_FALSE(s.h.IsActive("btnTutorial0"));
    EXPECT_FALSE(s.h.IsActive("btnTutorial1"));
    EXPECT_FALSE(s.T().Paused);
    EXPECT_TRUE(engine::Prefs::GetBool(Consts::Key_TutorialDone, false));
    EXPECT_EQ(game::DataManager::Instance()->Gold(), 1000);

    // Eight summons use up the stock: eight weak citizens, all stored.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(s.h.Click("Bottom/btnSummon"));
    EXPECT_EQ(s.T().SummonStockCount, 0);
    const std::vector<SavedCard> saved = StoredBoard();
    ASSERT_EQ(saved.size(), 8u);
    for (const SavedCard& c : saved) EXPECT_EQ(c.index, 0);
    EXPECT_EQ(ShownBoard(s.T()), saved);

    // Closing and opening the game brings back the same board, card by card.
    s.h.Restart();
    s.Frame();
    EXPECT_TRUE(s.h.Logs().Contains("loaded count 8"));
    EXPECT_EQ(ShownBoard(s.T()), saved);
    EXPECT_FALSE(s.h.IsActive("btnTutorial0")) << "the tutorial is over for good";

    // The first merge: the dragged card joins the one underneath, which
    // becomes index 1 in its place, and the first index 1 pays its reward.
    const int goldBefore = game::DataManager::Instance()->Gold();
    engine::GameObject* dragged = s.T().Board->HeroList[0].Get();
    engine::GameObject* target = s.T().Board->HeroList[1].Get();
    const engine::Vec2 targetPlace = At(*target);
    s.h.Drag(At(*dragged), targetPlace);
    s.Frame();
    ASSERT_EQ(s.T().Board->HeroList.size(), 7u);
    std::vector<int> indices;
    for (const SavedCard& c : ShownBoard(s.T())) indices.push_back(c.index);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 1), 1);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 0), 6);
    bool atTargetPlace = false;
    for (const SavedCard& c : ShownBoard(s.T())) {
        if (c.index == 1) atTargetPlace = std::abs(c.x - targetPlace.x) < 0.5f && std::abs(c.y - targetPlace.y) < 0.5f;
    }
    EXPECT_TRUE(atTargetPlace);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1), 1);
    EXPECT_EQ(StoredBoard(), ShownBoard(s.T()));

    s.PlayUntil([&] { return s.h.IsActive("Popups/pnlUnlockReward"); }, 3.0);
    ASSERT_TRUE(s.h.IsActive("Popups/pnlUnlockReward"));
    EXPECT_TRUE(s.T().Paused);
    ASSERT_TRUE(s.h.Click("Popups/pnlUnlockReward/btnGet"));
    s.PlayUntil([&] { return game::DataManager::Instance()->Gold() >= goldBefore + 2000; }, 3.0);
    EXPECT_EQ(game::DataManager::Instance()->Gold(), goldBefore + 2000);
    EXPECT_FALSE(s.h.IsActive("Popups/pnlUnlockReward"));
    EXPECT_FALSE(s.T().Paused) << "the battle goes on";
}

// Merging two cards of index 3 makes the first index 4 and records it.
TEST(FirstSession, MergingTwoIndexThreeCardsUnlocksIndexFour) {
    PlaySession s;
    s.Reopen([] {
        PlaySession::WriteBoard({{3, 200.0f, 400.0f}, {3, 500.0f, 400.0f}});
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, 3);
    });
    s.Frame();
    s.h.Drag({200.0f, 400.0f}, {500.0f, 400.0f});
    s.Frame();
    ASSERT_EQ(s.T().Board->HeroList.size(), 1u);
    EXPECT_EQ(ShownBoard(s.T()), (std::vector<SavedCard>{{4, 500.0f, 400.0f}}));
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1), 4);
    EXPECT_EQ(StoredBoard(), (std::vector<SavedCard>{{4, 500.0f, 400.0f}}));
}

}  // namespace e2e
