#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/battle/actors/EnemyInfo.h"

#include <deque>
#include <optional>

namespace game {

class Battle;

// The wave spawner. A stage's rows are computed from the stage number alone;
// they are released one per SpawnInterval seconds of game time from a strip
// 4 world units wide centred on the spawner, and once no row and no enemy is
// left its battle is told the wave is won.
class SpawnEnemy : public engine::Behaviour {
public:
    // Rows still to spawn, first row next. An empty row is dropped unspawned.
    std::deque<std::optional<EnemyInfo>> EnemyInfoList;
    float SpawnInterval = 0.3f;
    // Parent of every enemy.
    engine::Handle<engine::GameObject> Enemies;
    // The defended character; its Unit becomes every enemy's target.
    engine::Handle<engine::GameObject> Target;
    // The battle it fills; every enemy it makes gets it too.
    engine::Handle<Battle> TheGameScript;

    // Appends the rows of `stage` (counted from 0) behind any rows left.
    void RefillEnemiesToSpawn(int stage);
    // The rows of `stage`, as RefillEnemiesToSpawn appends them.
    static std::deque<EnemyInfo> StageRows(int stage);

    void Start() override;
    void Update() override;

private:
    void SpawnFirstEnemy();

    float _spawningIntervalChecker = 0.0f;
};

}  // namespace game
