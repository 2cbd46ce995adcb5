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
// World geometry (world units), which the battle scene must use:
// - Camera at (0, 0, -10) with orthographicSize 4: the screen shows x
//   -2.25..2.25 and y -4..4, one world unit is 160 canvas units, and canvas
//   point (cx, cy) is world ((cx - 360) / 160, (cy - 640) / 160).
// - Spawner at (0, 3.6, 0) (canvas y 1216, under the top labels); enemies
//   appear at x -2..2, inside the screen.
// - Defended girl at (0, 0, 0) (canvas y 640), just above the board: the
//   summon area (canvas y 260..600) is world y -2.4..-0.25, and a hero
//   reaches about 3.16 units (506 canvas units), so the upper cards cover
//   most of the walk. At 0.3 units per second an enemy walks the 3.6 units
//   in about 11 s; eight fresh level-0 cards clear stage 1 (shown) and lose
//   the next one unless the player merges or upgrades.
// - Enemies further than 20 units from the girl count as out of sight;
//   nothing above gets near that.
// Sizes in world units: enemies 0.6 across (the boss 1.1), the girl 0.8,
// projectiles 0.24, explosions about 1.2, coins 0.5.
class BattleTemplates {
public:
    BattleTemplates() = delete;

    static constexpr float CameraOrthographicSize = 4.0f;
    static constexpr engine::Vec3 CameraPosition{0.0f, 0.0f, -10.0f};
    static constexpr engine::Vec3 SpawnerPosition{0.0f, 3.6f, 0.0f};
    static constexpr engine::Vec3 GirlPosition{0.0f, 0.0f, 0.0f};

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
