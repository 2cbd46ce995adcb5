#include "game/battle/actors/BattleFixture.h"

#include "engine/ui/Canvas.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/core/DataManager.h"

#include <fmt/format.h>

#include <vector>

namespace game::battletest {

// A whole wave with the battle's own templates and geometry: cards in the
// board's summon area, the girl and the spawner where the scene puts them.
class BattleRoundTest : public BattleTest {
protected:
    void Boot(const std::vector<int>& cardIndices) {
        engine::World::BuildScope scope;
        Title& t = MakeController();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
        t.TheCanvas = canvas->AddComponent<engine::Canvas>();
        engine::GameObject* popups = engine::GameObject::Create("Popups", &canvas->transform);
        t.Popups = popups;
        engine::GameObject::Create("pnlGameOver", &popups->transform)->SetActive(false);
        Unit& girl = MakeGirl(BattleTemplates::GirlPosition);
        t.Girl = &girl;
        BattleTemplates::BuildSpawner(t, *girl.gameObject);
        // Two rows of cards across the summon area (canvas y 260..600).
        for (size_t i = 0; i < cardIndices.size(); ++i) {
            const int index = cardIndices[i];
            engine::GameObject* card = engine::GameObject::Create(fmt::format("card{0}", i), &canvas->transform);
            const float x = 120.0f + 160.0f * static_cast<float>(i % 4);
            const float y = i < 4 ? 560.0f : 440.0f;
            card->transform.SetPosition({x, y, 0.0f});
            auto* hero = card->AddComponent<Hero>();
            BattleTemplates::SetUpHero(*card, index);
            hero->Index = index;
            hero->ATT = t.GetAtt(index, t.GetLevel(index));
            hero->TitleScript = &t;
        }
    }
};

TEST_F(BattleRoundTest, FreshBoardClearsTheFirstWave) {
    Boot({0, 1, 2, 3, 0, 1, 2, 3});
    int seconds = 0;
    while (title->CurrentStage == 0 && !title->IsGameOver && seconds < 80) {
        StepSeconds(1.0f);
        ++seconds;
    }
    EXPECT_FALSE(title->IsGameOver);
    EXPECT_EQ(title->CurrentStage, 1);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 1);
    // Ten kills of 5 gold each (this screen has no gold-teeth popup to pause it).
    EXPECT_GE(DataManager::Instance()->Gold(), 50);
}

TEST_F(BattleRoundTest, ALoneWeakCardLosesTheGirl) {
    Boot({0});
    engine::Handle<Unit> girl = title->Girl;
    // The wave walks about forty seconds to her.
    StepSeconds(60.0f);
    EXPECT_TRUE(title->IsGameOver);
    EXPECT_FALSE(girl);
    EXPECT_TRUE(title->Paused) << "the game-over popup holds the battle";
}

}  // namespace game::battletest
