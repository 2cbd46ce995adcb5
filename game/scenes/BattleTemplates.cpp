#include "game/scenes/BattleTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/battle/actors/Enemy.h"
#include "game/battle/actors/Explosion.h"
#include "game/battle/actors/ExplosionTypes.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/actors/Missile.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/battle/actors/Unit.h"
#include "game/battle/board/Title.h"
#include "game/core/HeroKind.h"
#include "game/scenes/SceneTemplates.h"
#include "game/ui/Palette.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/SoundPlayer.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>

namespace game {

namespace {

// Every world size below is the size the actor has on a view of 160 canvas
// units per world unit, times S: the battle's wider view keeps each actor as
// large on the screen as that.
constexpr float S = BattleTemplates::ActorScale;

// Drawing order of the world: girl, enemies, projectiles, blasts, sparks,
// coins.
constexpr int GirlOrder = 1;
constexpr int EnemyOrder = 2;
constexpr int MissileOrder = 3;
constexpr int ExplosionOrder = 4;
constexpr int EffectOrder = 5;
constexpr int CoinOrder = 6;

engine::SpriteRenderer* AddSprite(engine::GameObject& obj, const char* sprite, int order) {
    auto* renderer = obj.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Resources::LoadSprite(sprite);
    renderer->sortingOrder = order;
    return renderer;
}

// Pooled effects are shrunk to 0.3 when placed; their picture sits on a
// child drawn larger so the effect still reads on screen.
void AddScaledPicture(engine::GameObject& root, const std::string& sprite, int order, float scale) {
    engine::GameObject* picture = engine::GameObject::Create("sprite", &root.transform);
    picture->transform.localScale = {scale, scale, scale};
    AddSprite(*picture, sprite.c_str(), order);
}

// An audio source that plays by itself: the entry sound of special enemies.
void AddSound(engine::GameObject& obj, const char* clip, float volume = 1.0f) {
    auto* source = obj.AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Named(clip);
    source->volume = volume;
}

// A one-shot sound the code plays when it wants (throws, hits, blasts).
void AddSoundPlayer(engine::GameObject& obj, const char* clip, float volume = 1.0f) {
    auto* player = obj.AddComponent<SoundPlayer>();
    player->SoundClip = engine::AudioClip::Named(clip);
    player->Volumn = volume;
    player->PlayAtStart = false;
}

// The pop of sparks and coins; pooled copies are popped by whoever hands
// them out, not when they first wake.
void AddPop(engine::GameObject& obj, float from, float to) {
    auto* pop = obj.AddComponent<ScaleAndFade>();
    pop->InitSpriteScale = from;
    pop->SpriteScale = to;
    pop->PlayWhenStart = false;
}

struct EnemyLook {
    const char* sprite;
    float scale;
    float radius;  // local, before the scale
    int rewardGold;
    const char* entrySound;  // nullptr: silent
};

constexpr std::array<EnemyLook, 3> EnemyLooks{{
    {"enemy0", 0.6f * S, 0.15f, 5, nullptr},
    {"enemy1", 0.75f * S, 0.75f, 50, "boss_enter"},
    {"enemy2", 0.6f * S, 0.15f, 5, "goldteeth_enter"},
}};

struct BulletSettings {
    int index;  // the hero kind's template entry
    bool follow;
    bool rotate;
    float rotateSpeed;
    float speed;
    float removeDelay;
    bool explosive;
    ExplosionTypes explosion;
};

// Each strong hero throws differently: homing, spinning, delayed, and each
// explosion kind once.
constexpr std::array<BulletSettings, 4> Bullets{{
    {0, true, false, 0.0f, 7.0f * S, 0.0f, true, ExplosionTypes::Particle},
    {1, false, true, 20.0f, 10.0f * S, 0.0f, true, ExplosionTypes::Ground},
    {3, true, false, 0.0f, 8.0f * S, 0.0f, true, ExplosionTypes::Rocket},
    {4, false, true, 12.0f, 6.0f * S, 0.2f, true, ExplosionTypes::FireBall},
}};

struct ExplosionLook {
    const char* path;
    const char* sprite;
    engine::Color color;
    const char* sound;
};

constexpr std::array<ExplosionLook, 4> ExplosionLooks{{
    {BattleTemplates::FireBallExplosionPath, "explosion0", Palette::FireBallExplosion, "explosion_big"},
    {BattleTemplates::ParticleExplosionPath, "explosion1", Palette::ParticleExplosion, "explosion_small"},
    {BattleTemplates::RocketExplosionPath, "explosion2", Palette::RocketExplosion, "explosion_big"},
    {BattleTemplates::GroundExplosionPath, "explosion3", Palette::GroundExplosion, "explosion_small"},
}};

// The fight's templates are named after their paths.
void Register(const std::string& path, const engine::Template::Recipe& recipe) { SceneTemplates::Get(path, path, recipe); }

void AddMissileParts(engine::GameObject& root, const char* sprite) {
    root.tag = "Missile";
    root.transform.localScale = {0.6f * S, 0.6f * S, 1.0f};
    AddSprite(root, sprite, MissileOrder);
    // Kinematic: moved by the missile itself, yet meets the enemies' bodies.
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->bodyType = engine::Rigidbody2D::BodyType::Kinematic;
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.25f;
    collider->isTrigger = true;
}

}  // namespace

void BattleTemplates::BuildGirl(engine::GameObject& root) {
    root.tag = GirlTag;
    root.transform.localScale = {0.8f * S, 0.8f * S, 1.0f};
    if (!root.GetComponent<engine::SpriteRenderer>()) AddSprite(root, "girl", GirlOrder);
    if (!root.GetComponent<Unit>()) root.AddComponent<Unit>();
    // Solid, without a body of its own: the enemies' bodies run into it. It
    // covers her body, not the whole picture, so a zombie must really reach
    // her.
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->radius = 0.25f;
}

void BattleTemplates::BuildEnemy(engine::GameObject& root, int kind) {
    const EnemyLook& look = EnemyLooks.at(static_cast<size_t>(kind));
    root.tag = "Enemy";
    root.transform.localScale = {look.scale, look.scale, 1.0f};
    AddSprite(root, look.sprite, EnemyOrder);
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->freezeRotation = true;
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->radius = look.radius;
    if (look.entrySound) AddSound(root, look.entrySound);
    auto* enemy = root.AddComponent<Enemy>();
    enemy->RewardGold = look.rewardGold;
}

void BattleTemplates::BuildMissile(engine::GameObject& root) {
    AddMissileParts(root, "proj0");
    auto* missile = root.AddComponent<Missile>();
    missile->Rotate = true;
    missile->RotateSpeed = 8.0f;
    missile->Speed = 6.0f * S;
}

void BattleTemplates::BuildBullet(engine::GameObject& root, int bulletIndex) {
    for (const BulletSettings& b : Bullets) {
        if (b.index != bulletIndex) continue;
        AddMissileParts(root, fmt::format("proj{0}", HeroKind::FromTemplateEntry(b.index).Index()).c_str());
        auto* missile = root.AddComponent<Missile>();
        missile->Follow = b.follow;
        missile->Rotate = b.rotate;
        missile->RotateSpeed = b.rotateSpeed;
        missile->Speed = b.speed;
        missile->RemoveDelay = b.removeDelay;
        missile->Explosive = b.explosive;
        missile->ExplosionType = b.explosion;
        return;
    }
}

void BattleTemplates::BuildExplosion(engine::GameObject& root, int type) {
    const ExplosionLook& look = ExplosionLooks.at(static_cast<size_t>(type));
    root.tag = "Explosion";
    root.AddComponent<Explosion>();
    // Placed at 0.3 scale: it hurts within 0.9 * S units, about two
    // zombies across. A trigger: a solid circle appearing among the crowd
    // shoved zombies far past the sight limit, off the road for good.
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    collider->radius = 3.0f * S;
    collider->isTrigger = true;
    auto* particles = root.AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = 0.4f;
    particles->rateOverTime = 0.0f;
    particles->burstCount = 24;
    particles->startLifetime = {0.3f, 0.6f};
    particles->startSpeed = {4.0f * S, 10.0f * S};
    particles->startSize = {0.5f * S, 1.2f * S};
    particles->startColor = look.color;
    particles->damping = 3.0f;
    particles->sortingOrder = ExplosionOrder;
    AddSoundPlayer(root, look.sound, 0.8f);
    AddScaledPicture(root, look.sprite, ExplosionOrder, 3.0f * S);
}

void BattleTemplates::BuildHitEffect(engine::GameObject& root) {
    AddSprite(root, "hit_spark", EffectOrder);
    AddPop(root, 0.7f * S, 1.0f * S);
    AddSoundPlayer(root, "enemy_hit", 0.6f);
}

void BattleTemplates::BuildMuzzleEffect(engine::GameObject& root) {
    AddScaledPicture(root, "muzzle_flash", EffectOrder, 3.0f * S);
}

void BattleTemplates::BuildCoin(engine::GameObject& root) {
    // The pop runs on the picture, so the size the kill gives the coin (four
    // times for a boss) still holds while it pops.
    engine::GameObject* picture = engine::GameObject::Create("sprite", &root.transform);
    AddSprite(*picture, "coin", CoinOrder);
    AddPop(*picture, 0.7f * S, 1.0f * S);
}

void BattleTemplates::AddLaser(engine::GameObject& heroRoot) {
    engine::GameObject* laser = engine::GameObject::Create("laser", &heroRoot.transform);
    laser->transform.size = {24.0f, 24.0f};
    engine::GameObject* beam = engine::GameObject::Create("beam", &laser->transform);
    beam->transform.localPosition = {0.0f, 140.0f, 0.0f};
    beam->transform.size = {18.0f, 256.0f};
    auto* image = beam->AddComponent<engine::Image>();
    image->sprite = engine::Resources::LoadSprite("laser");
    image->color = Palette::LaserBeam;
    image->raycastTarget = false;
}

void BattleTemplates::SetUpHero(engine::GameObject& heroRoot, int index) {
    if (auto* hero = heroRoot.GetComponent<Hero>()) {
        hero->Range = HeroRange;
        hero->AttackInterval = HeroAttackInterval;
    }
    AddSoundPlayer(heroRoot, HeroKind(index).ThrowSound(), 0.5f);
}

void BattleTemplates::RegisterAll() {
    Register(GirlPath, BuildGirl);
    for (int kind = 0; kind < static_cast<int>(EnemyLooks.size()); ++kind) {
        Register(fmt::format("enemy/enemyPrefab ({0})", kind), [kind](engine::GameObject& root) { BuildEnemy(root, kind); });
    }
    Register(MissilePath, BuildMissile);
    for (const BulletSettings& b : Bullets) {
        const int index = b.index;
        Register(std::string(HeroKind::FromTemplateEntry(index).ProjectilePath()),
                 [index](engine::GameObject& root) { BuildBullet(root, index); });
    }
    for (int type = 0; type < static_cast<int>(ExplosionLooks.size()); ++type) {
        Register(ExplosionLooks.at(static_cast<size_t>(type)).path,
                 [type](engine::GameObject& root) { BuildExplosion(root, type); });
    }
    Register(HitEffectPath, BuildHitEffect);
    Register(MuzzleEffectPath, BuildMuzzleEffect);
    Register(CoinPath, BuildCoin);
}

void BattleTemplates::AssignTo(Title& title) {
    using engine::Resources;
    title.MissileTemplate = Resources::LoadTemplate(MissilePath);
    title.MuzzleEffect = Resources::LoadTemplate(MuzzleEffectPath);
    title.HitEffect = Resources::LoadTemplate(HitEffectPath);
    title.FireBallExplosion = Resources::LoadTemplate(FireBallExplosionPath);
    title.ParticleExplosion = Resources::LoadTemplate(ParticleExplosionPath);
    title.RocketExplosion = Resources::LoadTemplate(RocketExplosionPath);
    title.GroundExplosion = Resources::LoadTemplate(GroundExplosionPath);
    title.GoldTemplate = Resources::LoadTemplate(CoinPath);
}

SpawnEnemy* BattleTemplates::BuildSpawner(Title& title, engine::GameObject& girl) {
    engine::GameObject* enemies = engine::GameObject::Create("Enemies");
    engine::GameObject* spawnerObject = engine::GameObject::Create("SpawningPool");
    spawnerObject->transform.localPosition = SpawnerPosition;
    auto* spawner = spawnerObject->AddComponent<SpawnEnemy>();
    spawner->Enemies = enemies;
    spawner->Target = &girl;
    spawner->TheGameScript = &title;
    title.SpawningPool = spawner;
    return spawner;
}

}  // namespace game
