// The physics floor of a late battle: the same bodies as the game's (128
// walking zombies, about 200 kinematic projectile triggers, the girl's solid
// circle) in a bare Box2D world, stepped for the same game time as one game
// frame. Game code's share is the full frame minus this.

#include "BattleLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

constexpr int LateWaveEnemies = 128;

// What a game gets from its contact listener: the begun pairs, kept for
// delivery after the step.
class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        begun.push_back(contact);
    }
    std::vector<b2Contact*> begun;
};

struct Projectile {
    b2Body* body;
    b2Vec2 start;
    int target;
};

class BareBattle {
public:
    // byVelocity: projectiles are steered by their velocity, Box2D's own way
    // of moving a kinematic body, instead of being placed each step.
    BareBattle(int enemies, bool byVelocity) : _world(b2Vec2(0.0f, 0.0f)), _byVelocity(byVelocity) {
        using bench::BattleLayout;
        _world.SetContactListener(&_listener);
        // As the engine's world: discrete collision, no sleeping.
        _world.SetContinuousPhysics(false);
        _world.SetAllowSleeping(false);
        _listener.begun.reserve(4096);

        b2BodyDef girlDef;
        girlDef.type = b2_staticBody;
        girlDef.position.Set(BattleLayout::GirlX, BattleLayout::GirlY);
        b2Body* girl = _world.CreateBody(&girlDef);
        b2CircleShape girlShape;
        girlShape.m_radius = BattleLayout::GirlRadius;
        girl->CreateFixture(&girlShape, 1.0f);

        const std::vector<engine::Vec2> places = BattleLayout::EnemyPositions(enemies);
        for (const engine::Vec2 p : places) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = BattleLayout::EnemyRadius;
            body->CreateFixture(&shape, 1.0f);
            _enemies.push_back(body);
        }
        const int missiles = BattleLayout::MissileCount(enemies);
        for (int i = 0; i < missiles; ++i) {
            const engine::Vec2 s = BattleLayout::MissileStart(i, enemies);
            const engine::Vec2 at = BattleLayout::MissileInFlight(i, places);
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(at.x, at.y);
            def.allowSleep = false;
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = BattleLayout::MissileRadius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            body->CreateFixture(&fixture);
            _missiles.push_back({body, b2Vec2(s.x, s.y), BattleLayout::MissileTarget(i, enemies)});
        }
        _positions.resize(_enemies.size() + _missiles.size());
    }

    // One frame of game time: as many fixed steps as the engine's clock runs.
    void Frame(float dt) {
        _accumulator += dt;
        const double step = engine::Time::fixedDeltaTime;
        while (_accumulator + 1e-9 >= step) {
            _accumulator -= step;
            Step(static_cast<float>(step));
        }
    }

    int64_t Steps() const { return _steps; }
    // Box2D's pairs per body (boxes overlapping) and those whose shapes
    // touch: at the same density both stay flat as the battle grows.
    double PairsPerBody() const { return static_cast<double>(_world.GetContactCount()) / static_cast<double>(_world.GetBodyCount()); }
    double TouchingPerBody() const {
        int touching = 0;
        for (const b2Contact* c = _world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
        return static_cast<double>(touching) / static_cast<double>(_world.GetBodyCount());
    }

private:
    void Step(float step) {
        using bench::BattleLayout;
        const b2Vec2 girl(BattleLayout::GirlX, BattleLayout::GirlY);
        // Zombies walk at the girl.
        for (b2Body* body : _enemies) {
            b2Vec2 d = girl - body->GetPosition();
            const float length = d.Normalize();
            body->SetLinearVelocity(length > 0.0f ? BattleLayout::EnemySpeed * d : b2Vec2_zero);
        }
        // Projectiles are moved by their own code to where their enemy is;
        // one that arrives is thrown again from the board, as the next
        // projectile would be.
        const float reach = BattleLayout::MissileSpeed * step;
        for (Projectile& m : _missiles) {
            const b2Vec2 target = _enemies.empty() ? girl : _enemies[static_cast<size_t>(m.target)]->GetPosition();
            b2Vec2 p = m.body->GetPosition();
            b2Vec2 d = target - p;
            const float length = d.Length();
            if (length <= reach) {
                m.body->SetTransform(m.start, 0.0f);
                m.body->SetLinearVelocity(b2Vec2_zero);
            } else if (_byVelocity) {
                m.body->SetLinearVelocity((BattleLayout::MissileSpeed / length) * d);
            } else {
                m.body->SetTransform(p + (reach / length) * d, 0.0f);
            }
        }
        _listener.begun.clear();
        _world.Step(step, engine::PhysicsWorld::VelocityIterations, engine::PhysicsWorld::PositionIterations);
        // Every moving body's place goes back to its object.
        size_t k = 0;
        for (b2Body* body : _enemies) _positions[k++] = body->GetPosition();
        for (const Projectile& m : _missiles) _positions[k++] = m.body->GetPosition();
        benchmark::DoNotOptimize(_positions.data());
        benchmark::DoNotOptimize(_listener.begun.size());
        ++_steps;
    }

    b2World _world;
    CountingListener _listener;
    std::vector<b2Body*> _enemies;
    std::vector<Projectile> _missiles;
    std::vector<b2Vec2> _positions;
    bool _byVelocity;
    double _accumulator = 0.0;
    int64_t _steps = 0;
};

void RunBare(benchmark::State& state, int enemies, bool byVelocity = false) {
    BareBattle battle(enemies, byVelocity);
    // The same game time per frame as the headless game frame.
    const float dt = engine::Engine::HeadlessFrameTime;
    for (auto _ : state) battle.Frame(dt);
    state.counters["steps_per_frame"] = static_cast<double>(battle.Steps()) / static_cast<double>(state.iterations());
    state.counters["pairs_per_body"] = battle.PairsPerBody();
    state.counters["touching_per_body"] = battle.TouchingPerBody();
}

void PhysicsOnly(benchmark::State& state) { RunBare(state, LateWaveEnemies); }
// The floor's own growth, beside the full frame's.
void PhysicsScaling(benchmark::State& state) { RunBare(state, static_cast<int>(state.range(0))); }
// The same, with the projectiles steered by velocity: what the floor would
// be if the engine moved kinematic bodies that way.
void PhysicsScalingByVelocity(benchmark::State& state) { RunBare(state, static_cast<int>(state.range(0)), true); }

}  // namespace

BENCHMARK(PhysicsOnly)->Name("physics_only")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PhysicsScaling)->Name("physics_scaling")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PhysicsScalingByVelocity)->Name("physics_scaling_by_velocity")->ArgName("enemies")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
