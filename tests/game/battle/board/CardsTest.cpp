/*
 * Checks how cards come onto the battle board and survive a restart. The tests boot the screen
 * through BoardHarness, make cards with the summon button, OnSummonClick or a free SummonCard, and
 * read the results from HeroList, the pref store, the labels and the log. Tickets live in the
 * controller's SummonStockCount, while the cards live in the board's HeroList, whose order gives
 * the slot numbers and the numbering of the saved entries. State a screen reads at its start must
 * be written in the harness's prepare function, or saved before Restart.
 */
#include "game/battle/board/BoardHarness.h"

#include "engine/core/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/Hero.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using testsupport::BoardHarness;

// The stock starts at 8, so eight clicks empty it. The taps that follow must add no card and only
// move the refill timer.
TEST(Summon, FreshInstallGivesEightIndexZeroCardsThenTapsTheEmptyStock) {
    BoardHarness b;
    game::Title& t = b.T();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(b.h.Click("Bottom/btnSummon"));
    // The parentheses matter: this is eight zeros, where braces would give the two numbers 8 and
    // 0.
    EXPECT_EQ(b.Indices(), std::vector<int>(8, 0));
    EXPECT_EQ(t.SummonStockCount, 0);
    EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), 8);
    EXPECT_EQ(b.h.Label("lblPopulation"), "인구 8/30");

    // Five taps on the empty stock bring the refill 5 x 0.48 s closer.
    const float before = t.SummonStockTimeElapsed();
    // No frame runs between the two timer readings, so the whole difference comes from the taps.
    for (int i = 0; i < 5; ++i) t.OnSummonClick();
    EXPECT_NEAR(t.SummonStockTimeElapsed() - before, 2.4f, 1e-4f);
    EXPECT_EQ(b.Indices().size(), 8u);
    // The hint bumps to 1.7 and settles at 1.4.
    EXPECT_FLOAT_EQ(t.LblSummonDesc->transform->localScale.x, 1.7f);
    b.h.StepSeconds(0.3);
    EXPECT_NEAR(t.LblSummonDesc->transform->localScale.x, 1.4f, 1e-3f);
}

// The level is written before the screen starts. The draw is random, so the test bounds the share
// of twos instead of expecting an exact count.
TEST(Summon, LevelFifteenGivesIndexOneOrTwoAboutEvenly) {
    BoardHarness b([] { engine::Prefs::SetInt(game::Consts::Key_InitialUnitLevel, 15); });
    game::Title& t = b.T();
    int twos = 0;
    const int draws = 200;
    for (int i = 0; i < draws; ++i) {
        // One ticket is put back before each draw, otherwise the stock would run out long before
        // 200 draws.
        t.SummonStockCount = 1;
        t.OnSummonClick();
        const int index = b.Cards().back()->UnitIndex();
        ASSERT_TRUE(index == 1 || index == 2) << index;
        twos += index == 2 ? 1 : 0;
        // Keep the board below its limit.
        engine::GameObject* card = t.Board->HeroList.back().Get();
        // Destroy does not take the card out of HeroList, so the entry is popped by hand. The raw
        // pointer is fetched first because the handle goes with the entry.
        t.Board->HeroList.pop_back();
        engine::Destroy(card);
    }
    // The limits are 70 and 130 of 200. With even odds the standard deviation is about 7, so a
    // fair draw stays within them except by very rare chance.
    EXPECT_GT(twos, draws * 35 / 100);
    EXPECT_LT(twos, draws * 65 / 100);
}

// The 29 free cards leave the stock at 8. The first click makes card 30 and spends one ticket,
// leaving 7; the second meets the limit and must leave both numbers alone.
TEST(Summon, FullBoardRefusesWithMessageAndKeepsTheStock) {
    BoardHarness b;
    game::Title& t = b.T();
    for (int i = 0; i < 29; ++i) b.Put(0, {100.0f, 300.0f});
    t.OnSummonClick();
    EXPECT_EQ(t.Board->HeroList.size(), 30u);
    EXPECT_EQ(t.SummonStockCount, 7);
    t.OnSummonClick();
    EXPECT_EQ(t.Board->HeroList.size(), 30u);
    EXPECT_EQ(t.SummonStockCount, 7);
    EXPECT_EQ(t.LblLog->GetText(), "인구가 이미 포화상태.\n기능을 올려보세!");
}

// Passing false asks for a paid summon, which needs a ticket. A free one, as Put makes it, would
// not be stopped by the empty stock.
TEST(Summon, EmptyStockSummonIsRefusedAndLogged) {
    BoardHarness b;
    b.T().SummonStockCount = 0;
    EXPECT_EQ(b.T().SummonCard(0, false), nullptr);
    EXPECT_TRUE(b.h.Logs().Contains("not enough stock!"));
    EXPECT_TRUE(b.T().Board->HeroList.empty());
}

// The ticket is the battle's, the card the board's: a summon the board cannot
// make costs no ticket, and a card it makes fights in the controller's battle
// while its drag handle reaches the board.
TEST(Summon, TheBoardMakesTheCardAndTheBattleSpendsTheTicket) {
    BoardHarness b;
    game::Title& t = b.T();
    // Index -1 names no card, so the board makes nothing and the ticket must still be there.
    EXPECT_EQ(t.SummonCard(-1, false), nullptr);
    EXPECT_EQ(t.SummonStockCount, 8);
    EXPECT_EQ(t.BoardCount(), 0);

    engine::GameObject* card = t.SummonCard(2, false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(t.SummonStockCount, 7);
    EXPECT_EQ(t.BoardCount(), 1);
    // The card's parts hold their owners through interfaces, the hero a Battle and the drag handle
    // a BoardDrags. The casts compare addresses of the same base type.
    EXPECT_EQ(card->GetComponent<game::Hero>()->TitleScript.Get(), static_cast<game::Battle*>(&t));
    EXPECT_EQ(card->GetComponent<game::DragDropUI>()->TitleScript.Get(), static_cast<game::BoardDrags*>(t.Board.Get()));
}

// Calls SummonCard directly because Put would move the card away from the place the summon chose.
// The saved level 10 of index 3 is what brings its attack to 47.
TEST(Summon, NewCardLandsInTheSummonAreaWithItsAttack) {
    BoardHarness b([] { engine::Prefs::SetInt("Key_UnitLevelFormat3", 10); });
    engine::GameObject* card = b.T().SummonCard(3, true);
    const engine::Vec2 p = BoardHarness::At(card);
    const engine::Vec2 lb = BoardHarness::At(b.h.Find("Bottom/btnSummon/summonLB"));
    const engine::Vec2 rt = BoardHarness::At(b.h.Find("Bottom/btnSummon/summonRT"));
    EXPECT_GE(p.x, lb.x);
    EXPECT_LE(p.x, rt.x);
    EXPECT_GE(p.y, lb.y);
    EXPECT_LE(p.y, rt.y);
    EXPECT_EQ(card->GetComponent<game::Hero>()->ATT, 47);
    EXPECT_EQ(card->GetComponent<game::Hero>()->Index, 3);
    EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.4f);
    EXPECT_EQ(card->transform.Parent(), &b.T().Board->Heroes->transform);
}

// The indices 3, 0, 12 are deliberately unsorted, so a load that reorders the cards fails. The
// places lie inside the card area; outside it the load would move them.
TEST(Board, SaveAndRestartRestoresIndicesPositionsAndSlots) {
    BoardHarness b;
    const std::vector<std::pair<int, engine::Vec2>> saved = {{3, {120.5f, 300.25f}}, {0, {400.0f, 450.0f}},
                                                             {12, {600.0f, 520.0f}}};
    for (const auto& [index, pos] : saved) b.Put(index, pos);
    b.T().SaveCards();
    b.h.Step();
    b.Restart();

    auto cards = b.Cards();
    ASSERT_EQ(cards.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(cards[i]->UnitIndex(), saved[i].first);
        EXPECT_EQ(cards[i]->SlotIndex, static_cast<int>(i));
        EXPECT_FLOAT_EQ(BoardHarness::At(cards[i]->gameObject).x, saved[i].second.x);
        EXPECT_FLOAT_EQ(BoardHarness::At(cards[i]->gameObject).y, saved[i].second.y);
    }
    EXPECT_TRUE(b.h.Logs().Contains("loaded count 3"));
    // A restart starts with a full stock again.
    EXPECT_EQ(b.T().SummonStockCount, 8);
}

// The stored count promises four entries, but -1, 99 and the missing one name no usable card. Only
// the first is loaded, and the logged count is that of the cards made, not the stored one.
TEST(Board, LoadSkipsBrokenEntriesAndPlacesCardsWithoutPosition) {
    BoardHarness b([] {
        engine::Prefs::SetInt("Key_HeroCount", 4);
        engine::Prefs::SetInt("Key_MergingBladesFormat0", 2);
        engine::Prefs::SetInt("Key_MergingBladesFormat1", -1);
        engine::Prefs::SetInt("Key_MergingBladesFormat2", 99);
        // Entry 3 is missing altogether.
    });
    EXPECT_EQ(b.Indices(), std::vector<int>({2}));
    // Without a saved place it reads (-1, -1), which lies off the board: the
    // card comes back at the nearest place it can be picked up.
    EXPECT_FLOAT_EQ(BoardHarness::At(b.T().Board->HeroList[0].Get()).x, b.T().Board->CardAreaMin.x);
    EXPECT_FLOAT_EQ(BoardHarness::At(b.T().Board->HeroList[0].Get()).y, b.T().Board->CardAreaMin.y);
    EXPECT_TRUE(b.h.Logs().Contains("loaded count 1"));
}

TEST(Board, SaveWritesTheCountOfWrittenEntries) {
    BoardHarness b;
    for (int i = 0; i < 3; ++i) b.Put(i, {100.0f + 100.0f * static_cast<float>(i), 300.0f});
    b.T().SaveCards();
    // A card destroyed without leaving the list must not leave a stale entry
    // to be read back.
    engine::GameObject* middle = b.T().Board->HeroList[1].Get();
    // The list still has three entries here, the middle one dead. The save must skip it and close
    // the gap, so the card of index 2 moves from entry 2 to entry 1.
    engine::Destroy(middle);
    b.T().SaveCards();
    EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), 2);
    EXPECT_EQ(b.h.Store().GetInt("Key_MergingBladesFormat1", -5), 2);
    // The entry the third card used is gone with the same save.
    for (const char* key : {"Key_MergingBladesFormat2", "Key_MergingBladesPosXFormat2", "Key_MergingBladesPosYFormat2"}) {
        EXPECT_FALSE(b.h.Store().HasKey(key)) << key;
    }
}

// The second save must erase entries 9 to 28, not just lower the count. Otherwise raising the
// count to 29 again would bring twenty merged cards back.
TEST(Board, ACountRaisedByHandBringsNoMergedAwayCardBack) {
    BoardHarness b;
    for (int i = 0; i < 29; ++i) b.Put(i % 4, {100.0f + 20.0f * static_cast<float>(i), 300.0f});
    b.T().SaveCards();
    // Twenty cards merged away, then the count edited back up.
    for (int i = 9; i < 29; ++i) engine::Destroy(b.T().Board->HeroList[static_cast<size_t>(i)].Get());
    b.h.Step();
    b.T().SaveCards();
    b.h.Step();
    EXPECT_EQ(b.h.Store().GetInt("Key_HeroCount", 0), 9);
    b.h.Store().SetInt("Key_HeroCount", 29);
    b.Restart();
    EXPECT_EQ(b.Indices().size(), 9u);
}

// In these rows each step of index % 10 takes 0.1 from red and 0.046 from green: 4 gives 0.6 and
// 0.816, and 14 gives the same.
TEST(Cards, TintFollowsTheIndexModuloTen) {
    BoardHarness b;
    struct Case {
        int index;
        engine::Color color;
    };
    const Case table[] = {
        {0, {1.0f, 1.0f, 1.0f, 1.0f}},
        {9, {0.1f, 0.586f, 1.0f, 1.0f}},
        {10, {1.0f, 1.0f, 1.0f, 1.0f}},
        {4, {0.6f, 0.816f, 1.0f, 1.0f}},
        {14, {0.6f, 0.816f, 1.0f, 1.0f}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.index);
        engine::GameObject* card = b.T().SummonCard(c.index, true);
        const engine::Color got = card->GetComponent<engine::Image>()->color;
        EXPECT_NEAR(got.r, c.color.r, 1e-5f);
        EXPECT_NEAR(got.g, c.color.g, 1e-5f);
        EXPECT_NEAR(got.b, c.color.b, 1e-5f);
        EXPECT_NEAR(got.a, c.color.a, 1e-5f);
        // The label shows the full index, which tells 4 and 14 apart although their tint is equal.
        EXPECT_EQ(card->Find("lblIndex")->GetComponent<engine::Text>()->GetText(), std::to_string(c.index));
    }
}

}  // namespace
