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
//
// That floor still runs the engine's own frame, physics world, transforms
// and behaviours. The bare floor below is Box2D alone, with nothing of the
// engine: the same shapes read off the same battle, the same bodies (the
// zombies dynamic, the girl static), the same motion rules, and each
// projectile one QueryAABB of Box2D's tree per step, as a plain Box2D game
// would look for what its projectile hit. A projectile that hit or arrived
// waits for the next top-up to be thrown again, and the wave goes back
// after the same frames as the battle benchmarks', so the sky holds as many
// projectiles and the crowd is as dense as in the game at every moment of
// the window. It is what the battle's physics costs at the least; the frame
// over it is the price of the engine and the game together.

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
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int LateWaveEnemies = 128;
// As the battle benchmarks (BattleBench.cpp): projectiles that hit or
// arrived are thrown again this often, in frames.
constexpr int TopUpEvery = 6;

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
bool ReadBattle(int enemies, std::vector<Shape>& out, std::string& why,
                bench::BattleLayout::Crowd crowd = bench::BattleLayout::Crowd::Grid) {
    bench::LateBattle::Options options = bench::LateBattle::Sized(enemies);
    options.wholeFieldInSight = enemies != LateWaveEnemies;
    options.crowd = crowd;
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

// Box2D alone, moving the battle's shapes by the same rules as the Driver
// and FloorMissile above, steps counted out as the engine counts them.
class BareFloor {
public:
    BareFloor(const std::vector<Shape>& shapes, bench::BattleLayout::Crowd crowd) : _pressed(crowd == bench::BattleLayout::Crowd::Pressed) {
        _world.SetAllowSleeping(false);
        _world.SetContinuousPhysics(false);
        std::vector<int> enemyOf(shapes.size(), -1);
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            const float radius = s.radius * std::max(std::abs(s.scale.x), std::abs(s.scale.y));
            const b2Vec2 offset(s.offset.x * s.scale.x, s.offset.y * s.scale.y);
            if (s.role == Shape::Role::Missile) {
                _missiles.push_back({{s.position.x, s.position.y}, {s.start.x, s.start.y}, radius, s.speed, s.target});
                continue;
            }
            if (s.trigger) {
                // A trigger standing still (an explosion): looked for as the
                // projectiles are, hurting nobody here.
                _stillProbes.push_back({{s.position.x + offset.x, s.position.y + offset.y}, radius});
                continue;
            }
            const bool dynamic = s.body && *s.body == Rigidbody2D::BodyType::Dynamic;
            b2BodyDef def;
            def.type = dynamic ? b2_dynamicBody : (s.body && *s.body == Rigidbody2D::BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
            def.position.Set(s.position.x, s.position.y);
            def.fixedRotation = s.freezeRotation;
            def.allowSleep = false;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = radius;
            circle.m_p = offset;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            b2Fixture* made = body->CreateFixture(&fixture);
            if (dynamic && s.mass > 0.0f) {
                b2MassData data;
                body->GetMassData(&data);
                if (data.mass > 0.0f) {
                    data.I *= s.mass / data.mass;
                    data.mass = s.mass;
                    body->SetMassData(&data);
                }
            }
            if (s.role == Shape::Role::Enemy && dynamic) {
                enemyOf[i] = static_cast<int>(_enemies.size());
                made->GetUserData().pointer = _enemies.size() + 1;
                _enemies.push_back({body, def.position, s.speed, 0, s.knockBackLimit});
            }
        }
        for (Missile& m : _missiles) m.target = m.target >= 0 ? enemyOf[static_cast<size_t>(m.target)] : -1;
        for (int i = 0; i < 3; ++i) Frame();
        _steps = 0;
        // The battle's frames before its warm-up do not count either.
        _frame = 0;
    }

    // Out of line, so an instruction count can be taken of it alone
    // (valgrind --tool=callgrind --toggle-collect='*BareFloor::Frame*').
    __attribute__((noinline)) void Frame() {
        const float dt = engine::Engine::HeadlessFrameTime;
        for (Enemy& e : _enemies) {
            b2Vec2 d = _girl - e.body->GetPosition();
            d.Normalize();
            float speed = e.speed;
            if (e.knockBack > 0) {
                speed *= game::Enemy::KnockBackFactor;
                --e.knockBack;
            }
            e.body->SetLinearVelocity(speed * d);
        }
        for (Missile& m : _missiles) {
            if (m.waiting) continue;
            const b2Vec2 to = m.target >= 0 ? _enemies[static_cast<size_t>(m.target)].body->GetPosition() : _girl;
            const b2Vec2 d = to - m.at;
            const float length = d.Length();
            const float step = m.speed * dt;
            if (length <= step) {
                m.waiting = true;
            } else {
                m.at = m.at + (step / length) * d;
            }
        }
        _accumulator += dt;
        while (_accumulator + 1e-9 >= engine::Time::fixedDeltaTime) {
            _accumulator -= engine::Time::fixedDeltaTime;
            Step();
        }
        // After the frame, as the battle benchmarks top up and reset
        // between frames: a projectile that hit or arrived is thrown again
        // at the next top-up, and the wave goes back every second.
        ++_frame;
        if (_frame % TopUpEvery == 0) {
            for (Missile& m : _missiles) {
                if (!m.waiting) continue;
                m.waiting = false;
                m.at = m.start;
            }
        }
        if (!_pressed && _frame % bench::LateBattle::ResetWaveEvery == 0) {
            for (Enemy& e : _enemies) e.body->SetTransform(e.start, e.body->GetAngle());
        }
    }

    int64_t Steps() const { return _steps; }
    size_t Bodies() const { return static_cast<size_t>(_world.GetBodyCount()); }
    size_t Contacts() const { return static_cast<size_t>(_world.GetContactCount()); }
    size_t Touching() const {
        size_t n = 0;
        for (const b2Contact* c = _world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
        return n;
    }
    size_t Enemies() const { return _enemies.size(); }
    size_t Missiles() const { return _missiles.size(); }

private:
    struct Enemy {
        b2Body* body;
        b2Vec2 start;
        float speed;
        int knockBack;
        int knockBackLimit;
    };
    struct Missile {
        b2Vec2 at;
        b2Vec2 start;
        float radius;
        float speed;
        int target;
        // Hit or arrived, and out of the sky until the next top-up.
        bool waiting = false;
    };
    struct Still {
        b2Vec2 at;
        float radius;
    };

    // The first enemy whose circle meets the circle at `at` (Box2D's tree
    // answers the boxes), or -1.
    struct Hit final : b2QueryCallback {
        b2Vec2 at;
        float radius = 0.0f;
        int enemy = -1;
        bool ReportFixture(b2Fixture* fixture) override {
            const b2Body* body = fixture->GetBody();
            if (body->GetType() != b2_dynamicBody) return true;
            const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
            const b2Vec2 d = b2Mul(body->GetTransform(), circle->m_p) - at;
            const float reach = radius + circle->m_radius;
            if (b2Dot(d, d) >= reach * reach) return true;
            const auto tag = fixture->GetUserData().pointer;
            if (tag == 0) return true;
            enemy = static_cast<int>(tag - 1);
            return false;
        }
    };

    static b2AABB Box(b2Vec2 at, float radius) {
        b2AABB box;
        box.lowerBound.Set(at.x - radius, at.y - radius);
        box.upperBound.Set(at.x + radius, at.y + radius);
        return box;
    }

    void Step() {
        for (Missile& m : _missiles) {
            if (m.waiting) continue;
            Hit hit;
            hit.at = m.at;
            hit.radius = m.radius;
            _world.QueryAABB(&hit, Box(m.at, m.radius));
            if (hit.enemy < 0) continue;
            Enemy& e = _enemies[static_cast<size_t>(hit.enemy)];
            if (--e.knockBackLimit > 0) e.knockBack = game::Enemy::KnockBackFrames;
            m.waiting = true;
        }
        for (const Still& s : _stillProbes) {
            Hit hit;
            hit.at = s.at;
            hit.radius = s.radius;
            _world.QueryAABB(&hit, Box(s.at, s.radius));
        }
        _world.Step(engine::Time::fixedDeltaTime, engine::PhysicsWorld::VelocityIterations, engine::PhysicsWorld::PositionIterations);
        ++_steps;
    }

    b2World _world{b2Vec2(0.0f, 0.0f)};
    bool _pressed = false;
    std::vector<Enemy> _enemies;
    std::vector<Missile> _missiles;
    std::vector<Still> _stillProbes;
    b2Vec2 _girl{bench::BattleLayout::GirlX, bench::BattleLayout::GirlY};
    double _accumulator = 0.0;
    int _frame = 0;
    int64_t _steps = 0;
};

void RunBareFloor(benchmark::State& state, int enemies, bench::BattleLayout::Crowd crowd) {
    std::vector<Shape> shapes;
    std::string why;
    if (!ReadBattle(enemies, shapes, why, crowd)) {
        state.SkipWithError(why.c_str());
        return;
    }
    BareFloor floor(shapes, crowd);
    // The same warm-up as the battle benchmarks' sizes.
    for (int i = 0; i < 60; ++i) floor.Frame();
    const int64_t stepsBefore = floor.Steps();
    // Touching pairs counted as the battle benchmarks count them: at every
    // top-up, outside the timing, their mean over the window.
    double touching = 0.0;
    int64_t counts = 0;
    int64_t frame = 0;
    for (auto _ : state) {
        floor.Frame();
        if (++frame % TopUpEvery != 0) continue;
        state.PauseTiming();
        touching += static_cast<double>(floor.Touching());
        ++counts;
        state.ResumeTiming();
    }
    state.counters["steps_per_frame"] = static_cast<double>(floor.Steps() - stepsBefore) / static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(floor.Enemies());
    state.counters["missiles"] = static_cast<double>(floor.Missiles());
    state.counters["box2d_bodies"] = static_cast<double>(floor.Bodies());
    state.counters["box2d_pairs"] = static_cast<double>(floor.Contacts());
    state.counters["touching_pairs"] = counts > 0 ? touching / static_cast<double>(counts) : 0.0;
    state.counters["touching_per_enemy"] = state.counters["touching_pairs"].value / static_cast<double>(std::max<size_t>(1, floor.Enemies()));
}

// The late battle's load, as physics_only reads it.
void BareBox2DFloor(benchmark::State& state) { RunBareFloor(state, LateWaveEnemies, bench::BattleLayout::Crowd::Grid); }
// Its growth on the even crowd and on the pressed one, beside the game's
// (crowd/ and pressed/ in BattleBench.cpp).
void BareCrowd(benchmark::State& state) { RunBareFloor(state, static_cast<int>(state.range(0)), bench::BattleLayout::Crowd::Even); }
void BarePressed(benchmark::State& state) { RunBareFloor(state, static_cast<int>(state.range(0)), bench::BattleLayout::Crowd::Pressed); }

// At the frame benchmark's load, over its window.
void PhysicsOnly(benchmark::State& state) { RunFloor(state, LateWaveEnemies); }
// The floor's own growth, beside the full frame's.
void PhysicsScaling(benchmark::State& state) { RunFloor(state, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(PhysicsOnly)->Name("physics_only")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);
BENCHMARK(PhysicsScaling)->Name("physics_scaling")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
// Ten seconds at the late battle's load, as physics_only.
BENCHMARK(BareBox2DFloor)->Name("bare_box2d_floor")->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);
// Two seconds at every size, as the battle's sizes.
BENCHMARK(BareCrowd)->Name("bare_crowd")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
BENCHMARK(BarePressed)->Name("bare_pressed")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(120);
