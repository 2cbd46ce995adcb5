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
// World geometry (world units), which the battle scene must use. Zombies walk
// 0.3 units a second and a card throws about once a second, so the view is
// wide enough for a wave to walk for about forty seconds before it reaches
// the girl: that is what lets a first board of eight weak cards clear the
// first wave, while an empty board loses it and the tenth stage's boss
// still needs merged or upgraded cards.
// - Camera at (0, 0, -10) with orthographicSize 18: the screen shows x
//   -10.125..10.125 and y -18..18; one world unit is 640 / 18 (about 35.6)
//   canvas units, and canvas point (cx, cy) is world
//   ((cx - 360) / 35.6, (cy - 640) / 35.6).
// - Spawner at (0, 14.25, 0), canvas y about 1147: zombies step in at the top
//   edge, just under the top labels, at x -2..2 (canvas x 289..431), and walk
//   the 12 units to her in about forty seconds, knock-backs included.
// - Defended girl at (0, 2.25, 0), canvas (360, 720): her picture (about 128
//   canvas units tall) stands just above the board's cards (canvas y about
//   250..620) and below the world view's middle, so the whole walk is seen.
// - Heroes reach 30 units (HeroRange 900, compared with the squared
//   distance): every card anywhere on the board reaches every zombie on the
//   screen, so where a card stands never decides whether it fights.
// - Enemies further than 20 units from the girl count as out of sight; the
//   spawn strip is at most 12.2 units from her.
// Measured on the battle screen (tests/e2e/BalanceTest.cpp): eight fresh
// index-0 cards clear the first wave with the nearest zombie still about 1.5
// units short of her; a full board of thirty plain index-0 cards loses the
// tenth stage to its boss, while thirty index-1 cards (or index 0 at level 2)
// clear it in about 25 s; auto play from a fresh install stores stage 3
// (counted 2) after about 80 s and stage 10 within eight minutes.
// Sizes: each actor is drawn as large on the screen as it would be at 160
// canvas units per world unit, so world sizes are ActorScale (4.5) times
// that: enemies about 2.7 units across (the boss, drawn larger, 6.1), the
// girl 3.6, projectiles about 1.1, explosions about 5.4, coins about 2.2.
// Colliders are smaller than the pictures, so a crowd of zombies overlaps
// instead of shoving itself out of the spawn strip: a zombie's body has
// radius 0.4, the boss's 2.5 (it reaches her first), the girl's 0.9.
class BattleTemplates {
public:
    BattleTemplates() = delete;

    static constexpr float CameraOrthographicSize = 18.0f;
    static constexpr engine::Vec3 CameraPosition{0.0f, 0.0f, -10.0f};
    static constexpr engine::Vec3 SpawnerPosition{0.0f, 14.25f, 0.0f};
    static constexpr engine::Vec3 GirlPosition{0.0f, 2.25f, 0.0f};
    // World sizes over the sizes made for a 160-units-per-world-unit view.
    static constexpr float ActorScale = CameraOrthographicSize / 4.0f;
    // Every card's reach (squared) and mean time between throws.
    static constexpr float HeroRange = 900.0f;
    static constexpr float HeroAttackInterval = 1.0f;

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

    // Registers every template below with the resources (SceneTemplates); a
    // path already registered is left as it is, so this may run on every
    // scene load.
    // Enemy templates go to "enemy/enemyPrefab (0)" .. "(2)", projectiles
    // to "Prefabs/bullet0", "1", "3", "4". Run it before anything first
    // asks for GameManager::Instance(), which reads the enemy templates once.
    static void RegisterAll();
    // Sets the template fields of the controller (GoldTemplate) and of its
    // effects (MissileTemplate, the effects, the explosions) from the
    // registered templates.
    static void AssignTo(Title& title);
    // The spawner at SpawnerPosition with its "Enemies" parent, wired to the
    // controller and the girl, and set as the controller's SpawningPool.
    static SpawnEnemy* BuildSpawner(Title& title, engine::GameObject& girl);

    // Recipes. Each fills the root it is given.
    static void BuildGirl(engine::GameObject& root);
    static void BuildEnemy(engine::GameObject& root, int kind);
    static void BuildMissile(engine::GameObject& root);
    // Projectile of the hero kind whose template entry is `bulletIndex`
    // (0, 1, 3 or 4; the laser hero throws none).
    static void BuildBullet(engine::GameObject& root, int bulletIndex);
    // Explosion kind by ExplosionTypes value.
    static void BuildExplosion(engine::GameObject& root, int type);
    static void BuildHitEffect(engine::GameObject& root);
    static void BuildMuzzleEffect(engine::GameObject& root);
    static void BuildCoin(engine::GameObject& root);

    // The laser hero's "laser" child, for its card template: it turns about
    // the card's centre and its beam points along its local +y.
    static void AddLaser(engine::GameObject& heroRoot);
    // A card's fighting settings, for the card templates: the reach and
    // attack interval above on its Hero, and its kind's throw sound.
    static void SetUpHero(engine::GameObject& heroRoot, int index);
};

}  // namespace game
