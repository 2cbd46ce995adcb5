/*
 * Turns a stage number into a queue of enemy rows and works it off, at most one row per update.
 * RefillEnemiesToSpawn only fills the queue; Update takes from its front whenever the interval
 * timer has run out. The same update then checks that the queue, the enemies' parent and the game
 * manager's schedule have nothing left before it reports to the battle.
 */
#include "game/battle/actors/SpawnEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/Battle.h"
#include "game/battle/StageRules.h"
#include "game/battle/actors/Enemy.h"
#include "game/core/GameManager.h"
#include "game/progression/GoldMath.h"

#include <algorithm>
#include <cstdint>

namespace game {

std::deque<EnemyInfo> SpawnEnemy::StageRows(int stage) {
    // Worked in 64 bits and held to the 32-bit range, so a very long run gets
    // the strongest enemies instead of negative hit points.
    const int64_t s = stage;
    const int count = GoldMath::Clamp(2 * s + 10);
    // Hit points jump after stage 10: stage 10 gives 40, stage 11 gives 410.
    const int64_t hp = s <= 10 ? s + 30 : 10 * s + 300;
    const bool bossStage = StageRules::IsBoss(s);

    std::deque<EnemyInfo> rows;
    for (int k = 0; k < count; ++k) {
        EnemyInfo info;
        // The special rows sit inside the wave, counted from 0. If stage 4 is a boss stage, its 18
        // rows hold the GoldTeeth at row 6 and the boss at row 9, with 13 * 34 = 442 hit points
        // and an attack of 25.
        if (bossStage && k == count / 2) {
            info.EnemyType = EnemyTypes::Boss;
            info.HP = GoldMath::Clamp(13 * hp);
            info.ATT = GoldMath::Clamp(5 * (s + 1));
        } else {
            info.EnemyType = k == count / 3 ? EnemyTypes::GoldTeeth : EnemyTypes::Normal;
            info.HP = GoldMath::Clamp(hp);
            info.ATT = GoldMath::Clamp(s + 1);
        }
        info.Speed = 0.3f;
        rows.push_back(info);
    }
    return rows;
}

void SpawnEnemy::RefillEnemiesToSpawn(int stage) {
    std::deque<EnemyInfo> rows = StageRows(stage);
    for (const EnemyInfo& row : rows) EnemyInfoList.emplace_back(row);
    engine::Log::Info("stage: {0}, enemyCount: {1}", stage, rows.size());
}

void SpawnEnemy::Start() {
    // The first enemy waits a full interval too.
    _spawningIntervalChecker = SpawnInterval;
    // The markers placed under the spawner are for the scene's author only.
    for (engine::Transform* child : transform->Children()) {
        if (auto* renderer = child->gameObject->GetComponent<engine::SpriteRenderer>()) engine::Destroy(renderer);
    }
}

void SpawnEnemy::Update() {
    Battle* battle = TheGameScript.Get();
    if (battle && (battle->IsOver() || battle->IsPaused())) return;

    if (_spawningIntervalChecker > 0.0f) {
        _spawningIntervalChecker -= engine::Time::deltaTime;
        return;
    }

    if (!EnemyInfoList.empty()) SpawnFirstEnemy();

    const bool noEnemies = !Enemies || Enemies->transform.ChildCount() == 0;
    // No flag remembers the report: while these conditions hold, it is made again on each update
    // that gets this far.
    if (EnemyInfoList.empty() && noEnemies && !GameManager::Instance()->IsScheduledEnemiesLeft && battle) {
        battle->NoSmallEnemiesLeft();
    }
}

void SpawnEnemy::SpawnFirstEnemy() {
    // Copied out because pop_front destroys the element. The queue must not be empty here, which
    // Update checks first.
    const std::optional<EnemyInfo> info = EnemyInfoList.front();
    EnemyInfoList.pop_front();
    // The timer stays run out, so an empty row costs no interval and the next row can follow on
    // the next update.
    if (!info) return;

    const engine::Template* original = GameManager::Instance()->GetEnemyTemplate(static_cast<int>(info->EnemyType));
    if (!original) {
        // Logged by the lookup; the row costs one enemy, not the wave.
        _spawningIntervalChecker = SpawnInterval;
        return;
    }
    engine::GameObject* obj = engine::Instantiate(*original, Enemies ? &Enemies->transform : nullptr);
    if (auto* enemy = obj->GetComponent<Enemy>()) {
        enemy->Init(*info);
        if (engine::GameObject* target = Target.Get()) enemy->Target = target->GetComponent<Unit>();
        enemy->TitleScript = TheGameScript;
    }
    const engine::Vec3 p = transform->Position();
    const float r = engine::Random::Range(0.0f, 4.0f);
    // The shift r - 2 runs from -2 to 2: a spawner at x = 10 with r = 3 places the enemy at 11.
    obj->transform.SetPosition({p.x + r - 2.0f, p.y, p.z});
    if (Battle* battle = TheGameScript.Get()) battle->AddLivingEnemy(*obj);
    _spawningIntervalChecker = SpawnInterval;
}

}  // namespace game
