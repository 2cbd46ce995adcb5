/*
 * Checks the rows of enemies generated for a stage and how the spawner turns them into living
 * enemies. Rows wait in EnemyInfoList; the spawner takes them from the front at intervals, puts
 * the enemies under its Enemies node and enters them in the controller's EnemyList. Once both the
 * queue and the node are empty, the controller's stage advances and is stored. Tests that use a
 * controller step once first and clear the queue afterwards, so that rows queued at its start do
 * not mix with their own.
 */
#include "game/battle/actors/BattleFixture.h"

#include "engine/core/Log.h"
#include "game/battle/actors/SpawnEnemy.h"

#include <optional>
#include <vector>

namespace game::battletest {

namespace {

// Expected rows for a zero-based stage. Row numbers are zero-based too, and the boss values count
// only when bossRow is set.
struct StageCase {
    int stage;
    int rows;
    int hp;
    int att;
    int goldTeethRow;
    std::optional<int> bossRow;
    int bossHp;
    int bossAtt;
};

// Shown stage numbers are these plus one.
const std::vector<StageCase> StageCases = {
    {0, 10, 30, 1, 3, std::nullopt, 0, 0},
    {1, 12, 31, 2, 4, std::nullopt, 0, 0},
    {9, 28, 39, 10, 9, 14, 507, 50},
    {10, 30, 40, 11, 10, std::nullopt, 0, 0},
    {11, 32, 410, 12, 10, std::nullopt, 0, 0},
    {19, 48, 490, 20, 16, 24, 6370, 100},
};

}  // namespace

// The table follows a pattern: 10 + 2 * stage rows, attack stage + 1, gold teeth at a third of the
// rows and a boss at half. Stage 9 has 28 rows, gold teeth at 28 / 3 = 9 and the boss at 14, with
// 13 times the normal hit points (39 * 13 = 507) and 5 times the attack. Normal hit points are 30
// + stage, multiplied by ten in the cases from stage 11 on: 41 becomes 410.
TEST(SpawnEnemyRows, StagesFollowTheirFormula) {
    for (const StageCase& c : StageCases) {
        SCOPED_TRACE(c.stage);
        const std::deque<EnemyInfo> rows = SpawnEnemy::StageRows(c.stage);
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
        for (int k = 0; k < c.rows; ++k) {
            const EnemyInfo& row = rows[static_cast<size_t>(k)];
            EXPECT_EQ(row.MoveType, MoveTypes::FollowTarget);
            EXPECT_FLOAT_EQ(row.Speed, 0.3f);
            if (c.bossRow && k == *c.bossRow) {
                EXPECT_EQ(row.EnemyType, EnemyTypes::Boss) << k;
                EXPECT_EQ(row.HP, c.bossHp);
                EXPECT_EQ(row.ATT, c.bossAtt);
            } else {
                EXPECT_EQ(row.EnemyType, k == c.goldTeethRow ? EnemyTypes::GoldTeeth : EnemyTypes::Normal) << k;
                EXPECT_EQ(row.HP, c.hp) << k;
                EXPECT_EQ(row.ATT, c.att) << k;
            }
        }
    }
}

class SpawnEnemyTest : public BattleTest {
protected:
    SpawnEnemy& MakeSpawner(Title& t, engine::GameObject& girl) {
        SpawnEnemy* s = BattleTemplates::BuildSpawner(t, girl);
        return *s;
    }
};

TEST_F(SpawnEnemyTest, RefillQueuesBehindLeftRowsAndLogs) {
    engine::LogCapture logs;
    engine::GameObject* obj = engine::GameObject::Create("spawner");
    auto* spawner = obj->AddComponent<SpawnEnemy>();
    spawner->RefillEnemiesToSpawn(0);
    // Stands for a row already released, so 9 of the 10 rows are left when the next stage is
    // queued.
    spawner->EnemyInfoList.pop_front();
    spawner->RefillEnemiesToSpawn(9);
    ASSERT_EQ(spawner->EnemyInfoList.size(), 9u + 28u);
    EXPECT_EQ(spawner->EnemyInfoList[2]->EnemyType, EnemyTypes::GoldTeeth);  // stage 0, k = 3
    // The second stage begins behind the 9 left rows, so its boss row 14 is found at 23.
    EXPECT_EQ(spawner->EnemyInfoList[9 + 14]->EnemyType, EnemyTypes::Boss);
    EXPECT_TRUE(logs.Contains("stage: 0, enemyCount: 10"));
    EXPECT_TRUE(logs.Contains("stage: 9, enemyCount: 28"));
}

TEST_F(SpawnEnemyTest, ReleasesOneEnemyPerIntervalInsideTheStrip) {
    Title& t = MakeController();
    Unit& girl = MakeGirl(BattleTemplates::GirlPosition);
    SpawnEnemy& spawner = MakeSpawner(t, *girl.gameObject);
    Step();  // the controller starts (and may queue its own stage)
    spawner.EnemyInfoList.clear();
    // Queue entries are optional, so the plain rows are wrapped one by one, in order.
    for (const EnemyInfo& row : SpawnEnemy::StageRows(0)) spawner.EnemyInfoList.emplace_back(row);
    // From here on the list holds just the enemies released by this queue, which the count and the
    // index below rely on.
    t.EnemyList.clear();

    // Ten rows, 0.3 s apart: about 2.7 s, plus the frame each spawn takes.
    StepSeconds(2.5f);
    // Nine gaps of 0.3 s lie between ten enemies, so the last one cannot be out after 2.5 s.
    EXPECT_LT(spawner.Enemies->transform.ChildCount(), 10);
    StepSeconds(1.0f);
    ASSERT_EQ(spawner.Enemies->transform.ChildCount(), 10);
    EXPECT_TRUE(spawner.EnemyInfoList.empty());
    ASSERT_EQ(t.EnemyList.size(), 10u);

    const engine::Vec3 origin = spawner.transform->Position();
    for (const auto& entry : t.EnemyList) {
        ASSERT_TRUE(entry);
        auto* enemy = entry->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->Target.Get(), &girl);
        EXPECT_EQ(enemy->TitleScript.Get(), &t);
        EXPECT_EQ(entry->transform.Parent(), &spawner.Enemies->transform);
        // Walking since they appeared (at most 3.5 s at 0.3 units per second)
        // and jostled a little by their neighbours.
        const engine::Vec3 p = entry->transform.Position();
        EXPECT_LE(std::abs(p.x - origin.x), 2.0f + 0.3f);
        EXPECT_NEAR(p.y, origin.y, 1.5f);
    }
    // Enemies enter the list in the order of their rows, so gold teeth row 3 is the fourth entry.
    EXPECT_EQ(t.EnemyList[3]->GetComponent<Enemy>()->EnemyType, EnemyTypes::GoldTeeth);
}

TEST_F(SpawnEnemyTest, StageClearsOnlyWhenNoRowAndNoEnemyIsLeft) {
    Title& t = MakeController();
    Unit& girl = MakeGirl(BattleTemplates::GirlPosition);
    SpawnEnemy& spawner = MakeSpawner(t, *girl.gameObject);
    Step();
    // Set after the controller's first frame, as a known value to advance from.
    t.CurrentStage = 4;
    spawner.EnemyInfoList.clear();
    spawner.EnemyInfoList.emplace_back(EnemyInfo(EnemyTypes::Normal, 5, 1, 0.3f));
    spawner.EnemyInfoList.emplace_back(std::nullopt);  // an absent row is dropped unspawned

    StepSeconds(1.0f);
    ASSERT_EQ(spawner.Enemies->transform.ChildCount(), 1);
    EXPECT_TRUE(spawner.EnemyInfoList.empty());
    EXPECT_EQ(t.CurrentStage, 4) << "an enemy is still standing";

    engine::Destroy(spawner.Enemies->transform.GetChild(0)->gameObject);
    Step();  // the enemy is removed at the end of this frame
    EXPECT_EQ(t.CurrentStage, 4);
    // The previous frame still saw the enemy under the node; this is the first to find both queue
    // and node empty, and the stage goes from 4 to 5.
    Step();
    EXPECT_EQ(t.CurrentStage, 5);
    // The default of -1 cannot pass for the stored stage, so this proves that the new value was
    // written.
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_CurrentStage, -1), 5);
}

TEST_F(SpawnEnemyTest, NothingIsReleasedWhilePausedOrAfterGameOver) {
    Title& t = MakeController();
    Unit& girl = MakeGirl(BattleTemplates::GirlPosition);
    SpawnEnemy& spawner = MakeSpawner(t, *girl.gameObject);
    Step();
    spawner.EnemyInfoList.clear();
    spawner.RefillEnemiesToSpawn(0);

    t.Paused = true;
    // One second spans three intervals of 0.3 s, so a spawner still running would have released
    // something.
    StepSeconds(1.0f);
    EXPECT_EQ(spawner.Enemies->transform.ChildCount(), 0);
    // The pause is lifted before the game-over flag is set, so the second half tests that flag
    // alone. The ten rows must still be queued, not dropped.
    t.Paused = false;
    t.IsGameOver = true;
    StepSeconds(1.0f);
    EXPECT_EQ(spawner.Enemies->transform.ChildCount(), 0);
    EXPECT_EQ(spawner.EnemyInfoList.size(), 10u);
}

}  // namespace game::battletest
