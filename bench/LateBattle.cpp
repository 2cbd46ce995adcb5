/*
 * Builds a late battle out of the game's own scene and holds its load steady while frames are run.
 * Create hands over to Build, which starts the runtime, writes the saved progress, loads the
 * scene, fills the board and places the wave; each step relies on the ones before it. Between
 * frames, the top-up and reset methods restore what the battle has used up. They work from _places
 * and _slots, which tie a starting place to the enemy now standing for it, while the counts are
 * read from the game's own lists. Scene and template state is not held by the battle object, so
 * the destructor clears it separately.
 */
#include "LateBattle.h"

#include "BattleLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Runtime.h"
#include "game/battle/actors/Enemy.h"
#include "game/battle/actors/Missile.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/battle/board/BattleEffects.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/scenes/Scenes.h"

#include <algorithm>
#include <deque>

namespace bench {

namespace {

constexpr int LateStage = 59;
// Three full rounds of the 15 hero indices; changing either number alone makes the board uneven.
constexpr int BoardCards = 45;
constexpr int HeroIndices = 15;

}  // namespace

std::unique_ptr<LateBattle> LateBattle::Create(const Options& options, std::string& why) {
    // The constructor is private, which rules out std::make_unique. When Build fails, the
    // half-built battle goes through the destructor like a finished one.
    std::unique_ptr<LateBattle> battle(new LateBattle());
    if (!battle->Build(options, why)) return nullptr;
    return battle;
}

LateBattle::~LateBattle() {
    // The runtime goes first, while the scene state and templates it ran with still exist. _dir is
    // a member and is destroyed after this body, so a store kept in it is closed before its folder
    // is removed.
    _runtime.reset();
    engine::SceneManager::ResetState();
    engine::Resources::ClearTemplates();
}

// Returns false with the reason in `why` at the first step that cannot be done; nothing is undone
// here, as Create drops the whole battle.
bool LateBattle::Build(const Options& options, std::string& why) {
    engine::Runtime::Options runtime;
    runtime.headless = true;
    runtime.dataDir = options.dataDir.empty() ? _dir.Path() : options.dataDir;
    runtime.seed = 59;
    runtime.logToStderr = false;
    _runtime = engine::Runtime::Create(runtime, why);
    if (!_runtime) return false;

    // A player deep into the game: no tutorial, room for 45 cards, every
    // hero unlocked, the stage reached, auto play bought.
    engine::PrefStore& store = _runtime->Store();
    store.SetBool(game::Consts::Key_TutorialDone, true);
    // The level is counted from a base of 30 cards: 45 - 30 = level 15.
    store.SetInt(game::Consts::Key_PopulationLevel, BoardCards - 30);
    store.SetInt(game::Consts::Key_UnlockedIndex, HeroIndices - 1);
    store.SetInt(game::Consts::Key_CurrentStage, LateStage);
    game::TimeManager::AddTime(game::Consts::Key_AutoPlayTimeLeft, 24 * 60);
    store.Commit();

    // The game's own scene, every part of it (TitleScene::Build).
    engine::SceneManager::ResetState();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately("Title");
    Frame();

    _title = engine::World::Current().FindObjectOfType<game::Title>();
    if (!_title) {
        why = "skipped: game not ready (no battle controller in the Title scene)";
        return false;
    }
    game::Title& title = *_title;
    // Later methods use these pointers without checking them again, so a scene lacking one is
    // turned down here.
    if (!title.SpawningPool || !title.Effects || !title.Effects->MissileTemplate || !title.Effects->Missiles || !title.Girl) {
        why = "skipped: game not ready (the Title scene has no spawner, projectiles or girl yet)";
        return false;
    }

    // The board: every index, three times over.
    for (int i = title.BoardCount(); i < BoardCards; ++i) title.SummonCard(i % HeroIndices, true);
    if (title.BoardCount() < BoardCards) {
        why = "skipped: game not ready (cards could not be summoned)";
        return false;
    }

    // The girl outlasts the measurement.
    // (1000^20 hit points: no stage's zombies get through that.)
    title.Girl->HP = game::BigNum();
    title.Girl->HP.AddNum(1, 20);

    title.CurrentStage = LateStage;
    _enemies = options.enemies;
    // Without a wave, _slots stays empty and _missileNumber stays 0, so TopUpEnemies and
    // TopUpMissiles find nothing to do.
    if (!options.placeWave) {
        for (int i = 0; i < 3; ++i) Frame();
        return true;
    }
    // The wave, standing on the field as the spawner would have made it; no
    // rows are left, so the stage does not end while they live.
    game::SpawnEnemy& spawner = *title.SpawningPool;
    spawner.EnemyInfoList.clear();
    _crowd = options.crowd;
    _places = BattleLayout::EnemyPositions(options.enemies, options.crowd);
    _sight = options.wholeFieldInSight ? BattleLayout::SightCoveringField(options.enemies, options.crowd)
                                       : BattleLayout::SightSquared(options.enemies, options.crowd);
    // SpawnEnemy writes to its slot by index, so the slots must exist before the first call.
    _slots.resize(_places.size());
    for (size_t i = 0; i < _places.size(); ++i) {
        if (!SpawnEnemy(i, why)) return false;
    }
    const std::vector<engine::Vec2>& places = _places;
    _missileNumber = BattleLayout::MissileCount(options.enemies);
    for (int i = 0; i < _missileNumber; ++i) {
        // Targets are picked by index from EnemyList, so the whole wave has to be in place before
        // the first projectile is thrown.
        engine::GameObject* target = title.EnemyList[static_cast<size_t>(BattleLayout::MissileTarget(i, options.enemies))].Get();
        const engine::Vec2 at = BattleLayout::MissileInFlight(i, places);
        ThrowMissile(at, *target);
    }
    // Starts, bodies and the first contacts settle before anything is timed.
    for (int i = 0; i < 3; ++i) Frame();
    return true;
}

// Fills one place of the wave, both in Build and for refills. Needs _places, _slots and _sight to
// be set.
bool LateBattle::SpawnEnemy(size_t slot, std::string& why) {
    game::Title& title = *_title;
    game::SpawnEnemy& spawner = *title.SpawningPool;
    static const std::deque<game::EnemyInfo> rows = game::SpawnEnemy::StageRows(LateStage);
    // A slot maps to the same row each time, so a refill is of the same kind as the enemy it
    // replaces. With 10 rows, slot 12 would take row 2.
    const game::EnemyInfo& info = rows[slot % rows.size()];
    const engine::Template* original = game::GameManager::Instance()->GetEnemyTemplate(static_cast<int>(info.EnemyType));
    if (!original) {
        why = "skipped: game not ready (no enemy template " + std::to_string(static_cast<int>(info.EnemyType)) + ")";
        return false;
    }
    engine::Transform* parent = spawner.Enemies ? &spawner.Enemies->transform : nullptr;
    engine::GameObject* obj = engine::Instantiate(*original, parent);
    if (auto* enemy = obj->GetComponent<game::Enemy>()) {
        enemy->Init(info);
        // Set after Init, so that the battle's sight has the last word.
        enemy->SetDistanceMax(_sight);
        if (engine::GameObject* target = spawner.Target.Get()) enemy->Target = target->GetComponent<game::Unit>();
        enemy->TitleScript = spawner.TheGameScript;
    }
    const engine::Vec2 p = _places[slot];
    obj->transform.SetPosition({p.x, p.y, 0.0f});
    // A new enemy goes to the end of the list whatever its slot, so after a refill list positions
    // and slots need not agree.
    title.EnemyList.emplace_back(obj);
    _slots[slot] = obj;
    return true;
}

void LateBattle::TopUpEnemies() {
    std::string why;
    for (size_t i = 0; i < _slots.size(); ++i) {
        const engine::GameObject* enemy = _slots[i].Get();
        // A failed spawn is not counted and its reason is dropped; the slot keeps its old handle
        // and is tried again at the next call.
        if (!enemy || enemy->IsDestroying()) _respawned += SpawnEnemy(i, why) ? 1 : 0;
    }
}

void LateBattle::TakeRewards() {
    const engine::GameObject* popup = _title->PnlGoldTeeth.Get();
    if (popup && popup->ActiveInHierarchy()) _title->OnGetFromGoldTeeth();
}

bool LateBattle::Paused() const { return _title->Paused; }

int LateBattle::TouchingPairs() const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    return physics ? static_cast<int>(physics->TouchingCount()) : 0;
}

void LateBattle::ResetWave() {
    // A pressed crowd is left against the girl.
    if (_crowd == BattleLayout::Crowd::Pressed) return;
    for (size_t i = 0; i < _slots.size(); ++i) {
        engine::GameObject* enemy = _slots[i].Get();
        if (!enemy || enemy->IsDestroying()) continue;
        enemy->transform.SetPosition({_places[i].x, _places[i].y, 0.0f});
        // Moving the enemy does not stop its body, which would otherwise carry its old velocity
        // away from the starting place.
        if (auto* body = enemy->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0.0f, 0.0f});
    }
}

// Tests the centre alone, edges included: an enemy centred at x = -1 is left out even if part of
// it shows. Unlike LivingEnemies, it also skips inactive objects.
int LateBattle::EnemiesOnScreen() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0;
    int n = 0;
    for (const auto& e : _title->EnemyList) {
        if (!e || e->IsDestroying() || !e->ActiveInHierarchy()) continue;
        const engine::Vec3 s = camera->WorldToScreenPoint(e->transform.Position());
        n += (s.x >= 0.0f && s.x <= engine::Camera::ScreenWidth && s.y >= 0.0f && s.y <= engine::Camera::ScreenHeight) ? 1 : 0;
    }
    return n;
}

void LateBattle::Frame() { _runtime->Frame(); }

void LateBattle::ThrowMissile(engine::Vec2 at, engine::GameObject& target) {
    game::Title& title = *_title;
    // Parented under Missiles because MissilesInFlight counts that object's children; anywhere
    // else, TopUpMissiles would keep throwing more.
    engine::GameObject* obj = engine::Instantiate(*title.Effects->MissileTemplate, {at.x, at.y, 0.0f}, 0.0f, &title.Effects->Missiles->transform);
    if (auto* missile = obj->GetComponent<game::Missile>()) {
        // As the controller's own throw does: the projectile flies in this battle.
        missile->TitleScript = &title;
        missile->SetTarget(target.transform);
    }
}

void LateBattle::ThrowFromBoard(int i) {
    game::Title& title = *_title;
    // The next living enemy in spawn order.
    engine::GameObject* target = nullptr;
    // At most one try per list entry, so the search ends even when nobody is left alive; an empty
    // list skips the loop and with it the modulo by zero.
    for (size_t tries = 0; tries < title.EnemyList.size() && !target; ++tries) {
        // Moves on seven entries and wraps: in a list of 128, entry 126 is followed by 133 % 128 =
        // 5. The position is kept between calls, which spreads successive throws over the crowd.
        _missileTarget = (_missileTarget + 7) % static_cast<int>(title.EnemyList.size());
        engine::GameObject* candidate = title.EnemyList[static_cast<size_t>(_missileTarget)].Get();
        if (candidate && !candidate->IsDestroying()) target = candidate;
    }
    // The start place follows from the size asked for, not from how many enemies still live, so it
    // does not shift as they die.
    if (target) ThrowMissile(BattleLayout::MissileStart(i, _enemies), *target);
}

void LateBattle::TopUpMissiles() {
    // The count is taken once, before the first throw. With 40 of 64 in flight, i runs from 40 to
    // 63 and also selects the place each is thrown from.
    for (int i = MissilesInFlight(); i < _missileNumber; ++i) ThrowFromBoard(i);
}

int LateBattle::LivingEnemies() const {
    int n = 0;
    for (const auto& e : _title->EnemyList) n += (e && !e->IsDestroying()) ? 1 : 0;
    return n;
}

int LateBattle::MissilesInFlight() const {
    int n = 0;
    for (engine::Transform* child : _title->Effects->Missiles->transform.Children()) {
        auto* missile = child->gameObject->GetComponent<game::Missile>();
        // A projectile already reserved for destruction is still a child here but no longer
        // counts, so the next top-up replaces it.
        n += (missile && !child->gameObject->IsDestroying() && !missile->IsDestroyReserved()) ? 1 : 0;
    }
    return n;
}

int LateBattle::Cards() const { return static_cast<int>(_title->BoardCount()); }

bool LateBattle::GameOver() const { return _title->IsGameOver; }

}  // namespace bench
