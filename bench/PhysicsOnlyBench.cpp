// The physics floor of a late battle: the game's own physics as the game
// builds it, and nothing else. A late battle is set up as the frame
// benchmark sets it up; then every body and collider in it (the zombies with
// their own radii, the bosses' larger ones, the projectile triggers, the
// girl's solid circle) is made again on bare objects in an engine of its own
// with the same physics world, and moved the way the game moves them: the
// zombies by velocity at the girl, the projectiles by hand at their enemy,
// thrown again from their card's place when they meet an enemy (which is
// knocked back, as the game's hits knock it) or arrive, as the battle
// benchmark keeps the sky full, and the wave put back every second as there.
// The game code's share of a frame is the full
// frame minus this.

#include "BattleLayout.h"
#include "LateBattle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/battle/actors/Enemy.h"
#include "game/battle/actors/Missile.h"
#include "game/battle/board/Title.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int LateWaveEnemies = 128;

using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;

// One collider of the battle as the game made it.
struct Shape {
    enum class Role { Enemy, Missile, Still };
    Role role = Role::Still;
    Vec3 position{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float radius = 0.5f;
    Vec2 offset{};
    bool trigger = false;
    std::optional<Rigidbody2D::BodyType> body;
    float mass = 1.0f;
    bool freezeRotation = false;
    float speed = 0.0f;
    int target = -1;  // a projectile's enemy, as an index into the enemies
    Vec2 start{};     // where a projectile is thrown from again
    int knockBackLimit = 0;
};

// The shapes of a late battle of `enemies` enemies, read off the real game.
bool ReadBattle(int enemies, std::vector<Shape>& out, std::string& why) {
    bench::LateBattle::Options options = bench::LateBattle::Sized(enemies);
    options.wholeFieldInSight = enemies != LateWaveEnemies;
    auto battle = bench::LateBattle::Create(options, why);
    if (!battle) return false;
    // As many projectiles in flight as the frame benchmark keeps.
    battle->TopUp();
    std::unordered_map<const engine::GameObject*, int> enemyIndex;
    std::vector<const engine::GameObject*> targets;
    int missiles = 0;
    for (const auto& object : engine::World::Current().Objects()) {
        if (!object->ActiveInHierarchy() || object->IsDestroying()) continue;
        auto* collider = object->GetComponent<engine::CircleCollider2D>();
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        Shape s;
        const engine::Transform& t = object->transform;
        s.position = t.Position();
        s.scale = t.LossyScale();
        s.radius = collider->radius;
        s.offset = collider->offset;
        s.trigger = collider->isTrigger;
        if (auto* rb = object->GetComponent<Rigidbody2D>(); rb && rb->IsActiveAndEnabled()) {
            s.body = rb->bodyType;
            s.mass = rb->mass;
            s.freezeRotation = rb->freezeRotation;
        }
        if (auto* enemy = object->GetComponent<game::Enemy>()) {
            s.role = Shape::Role::Enemy;
            s.speed = enemy->Speed;
            s.knockBackLimit = enemy->KnockBackLimit();
            enemyIndex[object.get()] = static_cast<int>(out.size());
        } else if (auto* missile = object->GetComponent<game::Missile>()) {
            s.role = Shape::Role::Missile;
            s.speed = missile->Speed;
            s.start = bench::BattleLayout::MissileStart(missiles++, enemies);
            targets.resize(out.size() + 1);
            targets[out.size()] = missile->Target.Get();
        }
        out.push_back(s);
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i]) continue;
        if (auto it = enemyIndex.find(targets[i]); it != enemyIndex.end()) out[i].target = it->second;
    }
    return true;
}

// Moves the bare bodies as the game's actors move theirs.
class Driver : public engine::Behaviour {
public:
    struct Mover {
        engine::Transform* transform;
        Rigidbody2D* body;
        float speed;
        int target;
        Vec2 start;
        // An enemy's knock-back, as the game's: each hit pushes it back up
        // the road for a few frames, until it has taken its share of hits.
        int knockBack = 0;
        int knockBackLimit = 0;
    };
    std::vector<Mover> enemies;
    std::vector<Mover> missiles;
    int frame = 0;
    Vec2 girl{bench::BattleLayout::GirlX, bench::BattleLayout::GirlY};

    void Update() override {
        const float dt = engine::Time::deltaTime;
        // The wave goes back where it stood, as in the battle benchmarks.
        if (++frame % bench::LateBattle::ResetWaveEvery == 0) {
            for (const Mover& m : enemies) m.transform->SetPosition({m.start.x, m.start.y, m.transform->Position().z});
        }
        for (Mover& m : enemies) {
            const Vec2 d = (girl - m.transform->Position().XY()).Normalized();
            float speed = m.speed;
            if (m.knockBack > 0) {
                speed *= game::Enemy::KnockBackFactor;
                --m.knockBack;
            }
            m.body->SetVelocity(d * speed);
        }
        for (const Mover& m : missiles) {
            const Vec3 p = m.transform->Position();
            const Vec2 to = m.target >= 0 ? enemies[static_cast<size_t>(m.target)].transform->Position().XY() : girl;
            const Vec2 d = to - p.XY();
            const float length = d.Length();
            const float step = m.speed * dt;
            if (length <= step) {
                m.transform->SetPosition({m.start.x, m.start.y, p.z});
            } else {
                const Vec2 next = p.XY() + d * (step / length);
                m.transform->SetPosition({next.x, next.y, p.z});
            }
        }
    }
};

// A projectile stops at the first enemy it meets, as the game's do: the
// enemy is knocked back and the projectile thrown again.
class FloorMissile : public engine::Behaviour {
public:
    Driver* driver = nullptr;
    Vec2 start{};
    const std::unordered_map<const engine::Collider2D*, int>* enemyOf = nullptr;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        auto it = enemyOf->find(&other);
        if (it == enemyOf->end()) return;
        Driver::Mover& enemy = driver->enemies[static_cast<size_t>(it->second)];
        if (--enemy.knockBackLimit > 0) enemy.knockBack = game::Enemy::KnockBackFrames;
        const Vec3 p = transform->Position();
        transform->SetPosition({start.x, start.y, p.z});
    }
};

class Floor {
public:
    explicit Floor(const std::vector<Shape>& shapes) {
        _engine.AddSubsystem(&_physics);
        engine::GameObject* root = engine::GameObject::Create("driver");
        _driver = root->AddComponent<Driver>();
        std::vector<int> enemyOf(shapes.size(), -1);
        std::vector<engine::GameObject*> made;
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            engine::GameObject* obj = engine::GameObject::Create("body");
            obj->transform.localScale = s.scale;
            obj->transform.SetPosition(s.position);
            Rigidbody2D* body = nullptr;
            if (s.body) {
                body = obj->AddComponent<Rigidbody2D>();
                body->bodyType = *s.body;
                body->mass = s.mass;
                body->freezeRotation = s.freezeRotation;
            }
            auto* collider = obj->AddComponent<engine::CircleCollider2D>();
            collider->radius = s.radius;
            collider->offset = s.offset;
            collider->isTrigger = s.trigger;
            made.push_back(obj);
            if (s.role == Shape::Role::Enemy && body) {
                enemyOf[i] = static_cast<int>(_driver->enemies.size());
                _enemyOf[collider] = static_cast<int>(_driver->enemies.size());
                _driver->enemies.push_back({&obj->transform, body, s.speed, -1, s.position.XY(), 0, s.knockBackLimit});
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            if (s.role != Shape::Role::Missile) continue;
            engine::GameObject* obj = made[i];
            const int target = s.target >= 0 ? enemyOf[static_cast<size_t>(s.target)] : -1;
            _driver->missiles.push_back({&obj->transform, nullptr, s.speed, target, s.start});
            auto* hit = obj->AddComponent<FloorMissile>();
            hit->driver = _driver;
            hit->start = s.start;
            hit->enemyOf = &_enemyOf;
        }
        // Bodies made, first contacts settled.
        _engine.Frames(3);
    }
    ~Floor() { engine::SceneManager::ResetState(); }

    void Frame() { _engine.Frame(engine::Engine::HeadlessFrameTime); }
    int64_t Steps() const { return _engine.FixedStepCount(); }
    size_t Bodies() const { return _physics.BodyCount(); }
    size_t Contacts() const { return _physics.ContactCount(); }
    size_t Enemies() const { return _driver->enemies.size(); }
    size_t Missiles() const { return _driver->missiles.size(); }

private:
    engine::Engine _engine;
    engine::PhysicsWorld _physics;
    Driver* _driver = nullptr;
    std::unordered_map<const engine::Collider2D*, int> _enemyOf;
};

void RunFloor(benchmark::State& state, int enemies) {
    std::vector<Shape> shapes;
    std::string why;
    if (!ReadBattle(enemies, shapes, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Floor floor(shapes);
    const int64_t stepsBefore = floor.Steps();
    for (auto _ : state) floor.Frame();
    state.counters["steps_per_frame"] = static_cast<double>(floor.Steps() - stepsBefore) / static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(floor.Enemies());
    state.counters["missiles"] = static_cast<double>(floor.Missiles());
    state.counters["box2d_bodies"] = static_cast<double>(floor.Bodies());
    state.counters["box2d_pairs"] = static_cast<double>(floor.Contacts());
}

// At the frame benchmark's load, over its window.
void PhysicsOnly(benchmark::State& state) { RunFloor(state, LateWaveEnemies); }
// The floor's own growth, beside the full frame's.
void PhysicsScaling(benchmark::State& state) { RunFloor(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(PhysicsOnly)->Name("physics_only")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);
BENCHMARK(PhysicsScaling)->Name("physics_scaling")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
