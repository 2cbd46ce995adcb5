/*
 * Follows a stage from its banner through kills, clearing and defeat to the hand-over to the
 * "InGame" scene. The fixture wires a small battle by hand, and tests write saved values before
 * booting it, because the first labels and the wave come from them. They then call the controller
 * or attack enemies directly and read gold, labels, popups and prefs. Stages are saved from 0 and
 * shown from 1, so a saved 4 reads as 5. The last test uses the full board instead and walks
 * through both screens.
 */
#include "game/battle/actors/BattleFixture.h"
#include "game/battle/board/BoardHarness.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/core/DataManager.h"
#include "game/scenes/InGameScene.h"
#include "game/ui/AutoClose.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace game::battletest {

// The controller with what the stage flow touches: the stage labels, the
// two reward popups under "Popups", a spawner and a girl.
class TitleStageTest : public BattleTest {
protected:
    // Makes the objects the stage flow reads and links them to the controller. The spawner comes
    // last because it needs both the controller and the girl's object.
    void Boot() {
        // One build scope, so the controller wakes with its girl in place.
        engine::World::BuildScope scope;
        Title& t = MakeController();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
        t.TheCanvas = canvas->AddComponent<engine::Canvas>();
        engine::GameObject* popups = engine::GameObject::Create("Popups", &canvas->transform);
        t.Popups = popups;
        t.LblStage = Label(*canvas, "lblStage");
        t.LblStageMaximum = Label(*canvas, "lblStageMaximum");
        gameOver = Popup(*popups, "pnlGameOver");
        t.PnlGoldTeeth = Popup(*popups, "pnlGoldTeeth");
        Unit& girl = MakeGirl(BattleTemplates::GirlPosition);
        t.Girl = &girl;
        spawner = BattleTemplates::BuildSpawner(t, *girl.gameObject);
    }

    // After the first frame the labels and the first wave are in place, which the tests rely on.
    void BootAndStep() {
        Boot();
        Step();
    }

    static engine::Text* Label(engine::GameObject& parent, const char* name) {
        return engine::GameObject::Create(name, &parent.transform)->AddComponent<engine::Text>();
    }

    // Both reward popups share this shape: a label named lbl under each of the two buttons and a
    // countdown label for AutoClose. The popup is switched off last, so it starts closed and a
    // test can see it open.
    static engine::GameObject* Popup(engine::GameObject& popups, const char* name) {
        engine::GameObject* popup = engine::GameObject::Create(name, &popups.transform);
        for (const char* button : {"btnGet", "btnAds"}) {
            Label(*engine::GameObject::Create(button, &popup->transform), "lbl");
        }
        auto* autoClose = popup->AddComponent<AutoClose>();
        autoClose->Lbl = Label(*popup, "lblTime");
        popup->SetActive(false);
        return popup;
    }

    static std::string Text(engine::GameObject& root, const char* path) {
        return root.Find(path)->GetComponent<engine::Text>()->GetText();
    }

    static int Gold() { return DataManager::Instance()->Gold(); }

    // Returns the first active coin, so it points to the latest kill only if earlier coins have
    // gone back to the pool. Tests that kill more than once wait in between for that reason.
    engine::GameObject* ActiveCoin() const {
        for (engine::Transform* child : title->Pool->transform->Children()) {
            if (child->gameObject->ActiveSelf() && child->gameObject->name.starts_with("Prefabs/coin")) {
                return child->gameObject;
            }
        }
        return nullptr;
    }

    // The controller gets no direct link to this popup, only its parent in Popups, so the tests
    // keep their own handle.
    engine::Handle<engine::GameObject> gameOver;
    engine::Handle<SpawnEnemy> spawner;
};

TEST_F(TitleStageTest, FreshInstallShowsActOneAndWritesNoMaximum) {
    BootAndStep();
    EXPECT_EQ(title->LblStage->GetText(), "제 1막");
    EXPECT_EQ(title->LblStageMaximum->GetText(), "넘어야 할 산 제1막");
    // The maximum label already reads 1 on a fresh install, yet showing it must not create the
    // key.
    EXPECT_FALSE(engine::Prefs::HasKey("Key_MaxStage_Format_0"));
    EXPECT_EQ(spawner->EnemyInfoList.size(), 10u);

    // The banner starts large and settles after its delay.
    EXPECT_FLOAT_EQ(title->LblStage->transform->localScale.x, 3.0f);
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(title->LblStage->transform->localScale.x, 1.0f);
}

TEST_F(TitleStageTest, ClearingAStageSavesAndRaisesTheMaximum) {
    BootAndStep();
    // The capture has to exist before the stage is cleared, or the log line would be missed; a
    // count of one shows that clearing ran once.
    engine::LogCapture logs;
    // Called directly, which ends the stage without killing its wave; that is why stage 0's rows
    // are still queued below.
    title->NoSmallEnemiesLeft();
    EXPECT_EQ(logs.Count("stage 1 cleared"), 1u);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Key_MaxStage_Format_0", -1), 1);
    EXPECT_EQ(title->LblStage->GetText(), "제 2막");
    EXPECT_EQ(title->LblStageMaximum->GetText(), "넘어야 할 산 제2막");
    // Stage 1's twelve rows queue behind what is left of stage 0.
    EXPECT_EQ(spawner->EnemyInfoList.size(), 22u);
}

TEST_F(TitleStageTest, MaximumPerThemeNeverGoesDown) {
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 2);
    engine::Prefs::SetInt("Key_MaxStage_Format_0", 7);
    BootAndStep();
    EXPECT_EQ(title->LblStage->GetText(), "제 3막");
    // The saved maximum of 7 is shown as 8 although the battle is at stage 2, shown as 3, and the
    // lower stage does not overwrite it.
    EXPECT_EQ(title->LblStageMaximum->GetText(), "넘어야 할 산 제8막");
    EXPECT_EQ(engine::Prefs::GetInt("Key_MaxStage_Format_0", -1), 7);

    // Theme 1 has no maximum yet, so the current stage 2 becomes its first and is shown as 3.
    // Theme 0's 7 must not carry over.
    title->CurrentStageTheme = 1;
    title->StartNextStage();
    EXPECT_EQ(engine::Prefs::GetInt("Key_MaxStage_Format_1", -1), 2);
    EXPECT_EQ(title->LblStageMaximum->GetText(), "넘어야 할 산 제3막");
}

TEST_F(TitleStageTest, GameOverShowsTheStageRewardsAndWaitsWithoutAutoPlay) {
    // An empty builder gives the name "Title" a scene, so a load by that name adds nothing to the
    // fixture's world.
    engine::SceneManager::Register("Title", [] {});
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 4);
    BootAndStep();
    title->GameOver();
    EXPECT_TRUE(title->IsGameOver);
    EXPECT_TRUE(title->Paused);
    ASSERT_TRUE(gameOver->ActiveSelf());
    // The amounts fit 100 gold per shown stage: saved 4 is stage 5, so 500, and three times that
    // on the ad button. The gold teeth popup at stage 0 shows 100 and 300 in the same way.
    EXPECT_EQ(Text(*gameOver, "btnGet/lbl"), "500");
    EXPECT_EQ(Text(*gameOver, "btnAds/lbl"), "1500");
    auto* autoClose = gameOver->GetComponent<AutoClose>();
    EXPECT_FALSE(autoClose->IsEnabled());
    EXPECT_FALSE(autoClose->Lbl->gameObject->ActiveSelf());

    // Read after the defeat, so the 500 must come from the button and not from GameOver itself.
    const int before = Gold();
    title->OnGetFromGameOver();
    EXPECT_EQ(Gold(), before + 500);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 4) << "the lost stage is played again";
}

TEST_F(TitleStageTest, GirlsDeathEndsTheBattle) {
    BootAndStep();
    // One point of damage kills this girl, and the defeat follows within the call, before another
    // frame runs.
    title->Girl->BeAttacked(1);
    EXPECT_TRUE(title->IsGameOver);
    EXPECT_TRUE(gameOver->ActiveSelf());
}

TEST_F(TitleStageTest, KillsPayTheirGoldWithACoin) {
    BootAndStep();
    const int before = Gold();
    Enemy& normal = MakeEnemy({1.0f, 2.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 1, 1, 0.0f));
    Enemy& boss = MakeEnemy({-1.0f, 2.0f, 0.0f}, EnemyInfo(EnemyTypes::Boss, 1, 1, 0.0f));
    ASSERT_EQ(title->EnemyList.size(), 2u);
    // The killed enemy is gone after the frame; keep what is checked later.
    const int normalReward = normal.RewardGold;

    // Gold, list and coin are checked with no step after the hit, so all three must be settled
    // inside the kill.
    normal.BeAttacked(1);
    EXPECT_EQ(Gold(), before + normalReward);
    ASSERT_EQ(title->EnemyList.size(), 1u);
    // The entry left must be the boss: a size of 1 alone would not show that the right one was
    // removed.
    EXPECT_EQ(title->EnemyList[0].Get(), boss.gameObject);
    engine::GameObject* coin = ActiveCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->transform.localScale.x, 1.0f);
    // The coin takes x from the enemy but its own fixed depth, not the enemy's 0.
    EXPECT_FLOAT_EQ(coin->transform.Position().z, -12.0f);
    EXPECT_NEAR(coin->transform.Position().x, 1.0f, 1e-4f);

    // A handle can tell whether the boss still exists after the wait; the plain reference could
    // not.
    engine::Handle<Enemy> bossLeft(&boss);
    StepSeconds(2.5f);  // the coin goes back to the pool
    ASSERT_TRUE(bossLeft) << "the boss must still be on the field";
    boss.BeAttacked(1);
    // Reading the reward from the killed boss is still possible here because the object lasts
    // until the frame ends.
    EXPECT_EQ(Gold(), before + normalReward + boss.RewardGold);
    coin = ActiveCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->transform.localScale.x, 4.0f);
    EXPECT_FALSE(title->PnlGoldTeeth->ActiveSelf());

    StepSeconds(2.5f);
    Enemy& another = MakeEnemy({0.0f, 2.0f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 1, 1, 0.0f));
    // Damage beyond what is needed still counts as one ordinary kill with its coin.
    another.BeAttacked(5);
    coin = ActiveCoin();
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->transform.localScale.x, 1.0f) << "the boss size does not stick to the pooled coin";
}

TEST_F(TitleStageTest, GoldTeethKillOpensItsRewardPopup) {
    BootAndStep();
    const int before = Gold();
    Enemy& teeth = MakeEnemy({0.0f, 2.0f, 0.0f}, EnemyInfo(EnemyTypes::GoldTeeth, 1, 1, 0.0f));
    teeth.BeAttacked(1);
    EXPECT_EQ(Gold(), before + teeth.RewardGold);
    engine::GameObject& popup = *title->PnlGoldTeeth;
    ASSERT_TRUE(popup.ActiveSelf());
    EXPECT_TRUE(title->Paused);
    EXPECT_EQ(Text(popup, "btnGet/lbl"), "100");
    EXPECT_EQ(Text(popup, "btnAds/lbl"), "300");

    title->OnGetFromGoldTeeth();
    // The popup's 100 comes on top of the gold the kill has already paid.
    EXPECT_EQ(Gold(), before + teeth.RewardGold + 100);
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_FALSE(title->Paused);
}

TEST_F(TitleStageTest, FlushDropsEveryDestroyedEntryInOrder) {
    BootAndStep();
    title->EnemyList.clear();
    std::vector<engine::GameObject*> objs;
    for (int i = 0; i < 5; ++i) objs.push_back(engine::GameObject::Create(fmt::format("e{0}", i)));
    for (engine::GameObject* obj : objs) title->EnemyList.emplace_back(obj);
    // An entry that was empty from the start has to go as well, not only destroyed ones.
    title->EnemyList.emplace_back(nullptr);
    // The two destroyed entries are neighbours, which catches a loop that skips an element after
    // erasing one. No frame runs before the flush, so objects merely marked for destruction must
    // already count as gone.
    engine::Destroy(objs[1]);
    engine::Destroy(objs[2]);
    title->FlushEnemyList();
    ASSERT_EQ(title->EnemyList.size(), 3u);
    EXPECT_EQ(title->EnemyList[0].Get(), objs[0]);
    EXPECT_EQ(title->EnemyList[1].Get(), objs[3]);
    EXPECT_EQ(title->EnemyList[2].Get(), objs[4]);
}

TEST_F(TitleStageTest, StartButtonHandsTheStageOver) {
    struct Case {
        std::optional<int> saved;
        int managerStage;
        int handed;
        bool boss;
    };
    // The real builder is registered because the end of the test looks for a button of the loaded
    // screen.
    engine::SceneManager::Register("InGame", InGameScene::Build);
    BootAndStep();
    // The hand-over is the stage the battle start reads, whatever an earlier
    // hand-over left behind.
    for (const Case& c : std::vector<Case>{{std::nullopt, 0, 0, false}, {9, 0, 9, true}, {std::nullopt, 17, 0, false},
                                           {19, 0, 19, true}, {10, 0, 10, false}}) {
        SCOPED_TRACE(c.handed);
        if (c.saved) {
            engine::Prefs::SetInt(Consts::Key_CurrentStage, *c.saved);
        } else {
            // The rounds share one store, so without the delete the previous round's stage would
            // be read.
            engine::Prefs::DeleteKey(Consts::Key_CurrentStage);
        }
        GameManager* manager = GameManager::Instance();
        manager->Stage = c.managerStage;
        // Cleared each round, so every click has to set it anew.
        manager->IsFromTitle = false;
        title->OnStartClick();
        EXPECT_EQ(manager->Stage, c.handed);
        EXPECT_TRUE(manager->IsFromTitle);
        EXPECT_EQ(manager->IsBoss, c.boss);
    }
    // The click only asks for the scene and this step loads it, which is why the loop can press
    // start repeatedly on the same controller.
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "InGame");
    EXPECT_NE(engine::GameObject::FindInWorld("Canvas/btnBack"), nullptr);
}

// The battle's banner, the "InGame" card the start button opens, and the
// battle's own wave agree on the stage and on its boss.
TEST(StageNumber, BattleAndInGameScreenShowTheSameStage) {
    struct Case {
        std::optional<int> saved;
        const char* shown;
        bool boss;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, "1", false}, {8, "9", false}, {9, "10", true}, {10, "11", false}}) {
        SCOPED_TRACE(c.shown);
        testsupport::BoardHarness b([&] {
            if (c.saved) engine::Prefs::SetInt(Consts::Key_CurrentStage, *c.saved);
        });
        EXPECT_EQ(b.h.Label("lblStage"), fmt::format("제 {0}막", c.shown));
        const auto& rows = b.T().SpawningPool->EnemyInfoList;
        // Rows are optional, so an empty one has to be ruled out before its type is read.
        EXPECT_EQ(std::ranges::any_of(rows, [](const std::optional<EnemyInfo>& row) {
                      return row && row->EnemyType == EnemyTypes::Boss;
                  }),
                  c.boss)
            << "the battle's wave";

        b.T().OnStageClick();
        // One frame for the opened popup before the click, and another after it to load the scene.
        b.h.Step();
        ASSERT_TRUE(b.h.Click("Popups/pnlStage/btnStart"));
        b.h.Step();
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "InGame");
        // The bold tags are found only on the "InGame" card, so this cannot match the board's own
        // label of the same name.
        EXPECT_EQ(b.h.Label("lblStage"), fmt::format("<b>제 {0}막</b>", c.shown));
        EXPECT_EQ(b.h.Label("lblBoss").find("두목이 기다린다") != std::string::npos, c.boss);
    }
}

}  // namespace game::battletest
