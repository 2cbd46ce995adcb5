#pragma once

#include "engine/core/Vec3.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

class SpawnEnemy;
class Title;

// Recipes of every object the fight uses, registered as templates, and the
// world geometry they are made for.
//
// World geometry (world units; one unit is 100 canvas units):
// - Camera at (0, 0, -10), orthographicSize 6.4: the screen shows x -3.6..3.6
//   and y -6.4..6.4, so canvas point (cx, cy) is world ((cx - 360) / 100,
//   (cy - 640) / 100).
// - Spawner at (0, 6, 0), just under the top edge; enemies appear at x -2..2.
// - Defended girl at (0, 0.9, 0), above the board. The board's summon area
//   (canvas y 260..600) is world y -3.8..-0.4; a hero reaches about 3.16
//   units, so the top row starts hitting enemies about 1.9 units before they
//   reach the girl, and at 0.3 units per second a wave walks about 17 s.
// - Enemies further than 20 units from the girl count as out of sight;
//   nothing above gets near that.
// Sizes: enemies are drawn about 0.6 units wide (the boss 1.1), projectiles
// 0.4, the girl 0.8; coins, sparks and flashes under 0.5.
class BattleTemplates {
public:
    BattleTemplates() = delete;

    static constexpr float CameraOrthographicSize = 6.4f;
    static constexpr engine::Vec3 CameraPosition{0.0f, 0.0f, -10.0f};
    static constexpr engine::Vec3 SpawnerPosition{0.0f, 6.0f, 0.0f};
    static constexpr engine::Vec3 GirlPosition{0.0f, 0.9f, 0.0f};

    // Tag of the girl's collider: enemies hurt their target when they touch
    // anything whose tag contains "alli".
    static constexpr const char* GirlTag = "alliance";

    // Template paths.
    static constexpr const char* GirlPath = "Prefabs/girl";
    static constexpr const char* MissilePath = "Prefabs/missile";
    static constexpr const char* FireBallExplosionPath = "Prefabs/explosionFireBall";
    static constexpr const char* ParticleExplosionPath = "Prefabs/explosionParticle";
    static constexpr const char* RocketExplosionPath = "Prefabs/explosionRocket";
    static constexpr const char* GroundExplosionPath = "Prefabs/explosionGround";
    static constexpr const char* HitEffectPath = "Prefabs/hitEffect";
    static constexpr const char* MuzzleEffectPath = "Prefabs/muzzleFlash";
    static constexpr const char* CoinPath = "Prefabs/coin";

    // Registers every template below with the resources; a path already
    // registered is left as it is, so this may run on every scene load.
    // Enemy templates go to "enemy/enemyPrefab (0)" .. "(2)", projectiles
    // to "Prefabs/bullet0", "1", "3", "4". Run it before anything first
    // asks for GameManager::Instance(), which reads the enemy templates once.
    static void RegisterAll();
    // Sets the controller's template fields (MissileTemplate, the effects,
    // the explosions, GoldTemplate) from the registered templates.
    static void AssignTo(Title& title);
    // The spawner at SpawnerPosition with its "Enemies" parent, wired to the
    // controller and the girl, and set as the controller's SpawningPool.
    static SpawnEnemy* BuildSpawner(Title& title, engine::GameObject& girl);

    // Recipes. Each fills the root it is given.
    static void BuildGirl(engine::GameObject& root);
    static void BuildEnemy(engine::GameObject& root, int kind);
    static void BuildMissile(engine::GameObject& root);
    // Projectile of hero index 10 + `bulletIndex` (0, 1, 3 or 4).
    static void BuildBullet(engine::GameObject& root, int bulletIndex);
    // Explosion kind by ExplosionTypes value.
    static void BuildExplosion(engine::GameObject& root, int type);
    static void BuildHitEffect(engine::GameObject& root);
    static void BuildMuzzleEffect(engine::GameObject& root);
    static void BuildCoin(engine::GameObject& root);

    // The laser hero's "laser" child, for the hero-12 card template: it turns
    // about the card's centre and its beam points along its local +y.
    static void AddLaser(engine::GameObject& heroRoot);
    // A card's throw sound: the weak throw for indices 0..9, the strong one
    // above, the laser for 12.
    static void AddThrowSound(engine::GameObject& heroRoot, int index);
};

}  // namespace game
