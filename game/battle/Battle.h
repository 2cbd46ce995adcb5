#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Enemy;
enum class ExplosionTypes : int;

// The battle as its fighters see it: pause, enemies, throws, effects, kills.
//
// What the fighting side of the battle screen asks of the battle it is part
// of: heroes, enemies, projectiles, the spawner, the patrol mover and the ad
// service (which only writes the log line). The battle controller implements
// it, and every `TitleScript` of a fighter is one. Each of them gets a handle
// to it from whoever makes it (the controller for cards and projectiles, the
// spawner for enemies, the scene for the spawner, the controller's start for
// the ad service) and asks nobody else; without one it fights on unpaused
// and reports to no one.
class Battle : public engine::Behaviour {
public:
    // Every actor stands still while the battle is paused.
    virtual bool IsPaused() const = 0;
    // The defended character has fallen: no more enemies come.
    virtual bool IsOver() const = 0;

    // The living enemies in spawn order. An entry may have been destroyed
    // since; FlushEnemyList drops those.
    virtual const std::vector<engine::Handle<engine::GameObject>>& LivingEnemies() const = 0;
    virtual void AddLivingEnemy(engine::GameObject& enemy) = 0;
    virtual void FlushEnemyList() = 0;

    // Launches the projectile of hero index `index` from `tf` at `target`.
    virtual void Throw(engine::Transform& tf, int index, engine::Transform& target) = 0;
    virtual void AddMuzzleEffect(engine::Transform& tf, float angle, float offsetX, float offsetY) = 0;
    virtual void AddHitEffect(engine::Transform& tf) = 0;
    // The explosion of `type` at `tf`; null when none could be had.
    virtual engine::GameObject* AddExplosion(engine::Transform& tf, ExplosionTypes type) = 0;

    // `enemy` has been killed: it leaves the list and pays its gold.
    virtual void OnEnemyKilled(Enemy& enemy) = 0;
    // The spawner has no row and no enemy left: the wave is won.
    virtual void NoSmallEnemiesLeft() = 0;

    // One line for the screen's log label.
    virtual void AddLogLine(std::string_view line) = 0;
};

}  // namespace game
