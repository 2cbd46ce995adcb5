#pragma once

#include "engine/clock/Clock.h"
#include "engine/clock/FakeClock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/actors/Enemy.h"
#include "game/battle/actors/EnemyInfo.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/scenes/TitleScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::battletest {

// A headless engine with physics, a fresh store, a fake clock, a seeded
// generator and the battle's templates. `MakeController` builds only the
// parts of the battle scene the fighting needs; `MakeGirl` and `MakeEnemy`
// add the actors a test places itself.
class BattleTest : public ::testing::Test {
protected:
    BattleTest() {
        std::string error;
        store = engine::PrefStore::Open(dir.Path(), error);
        EXPECT_NE(store, nullptr) << error;
        engine::Prefs::Attach(store.get());
        engine::Clock::SetCurrent(&clock);
        engine::Random::InitState(20261222u);
        engine::SceneManager::ResetState();
        engine::Resources::ClearTemplates();
        engine::Time::Reset();
        engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
        BattleTemplates::RegisterAll();
        engine.AddSubsystem(&physics);
    }
    ~BattleTest() override {
        engine.GetWorld().DestroyAll();
        engine.RemoveSubsystem(&physics);
        engine::Prefs::Attach(nullptr);
        engine::Clock::SetCurrent(nullptr);
        engine::Resources::ClearTemplates();
    }

    // One frame of the fixed headless length.
    void Step(int frames = 1) { engine.Frames(frames); }
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / engine::Engine::HeadlessFrameTime + 0.5f);
        engine.Frames(frames);
    }

    // The camera the scene uses: canvas (360, 640) is world (0, 0).
    void MakeCamera() {
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->transform.localPosition = BattleTemplates::CameraPosition;
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = BattleTemplates::CameraOrthographicSize;
    }

    // The battle scene's own build, without its screen, girl, spawner and
    // scenery: the camera, the effect pool, the projectiles' parent and the
    // controller with its templates.
    Title& MakeController() {
        TitleScene::Options fight;
        fight.screen = false;
        fight.defence = false;
        fight.scenery = false;
        title = &TitleScene::BuildWith(fight);
        missiles = title->Missiles.Get();
        return *title;
    }

    // A girl at `position` whose hit points are raised to `hp`, so contact
    // damage can be counted.
    Unit& MakeGirl(engine::Vec3 position, int hp = 0) {
        const engine::Template* original = engine::Resources::LoadTemplate(BattleTemplates::GirlPath);
        engine::GameObject* obj = engine::Instantiate(*original);
        obj->transform.SetPosition(position);
        auto* unit = obj->GetComponent<Unit>();
        unit->HP.AddNum(hp);
        return *unit;
    }

    // An enemy of `kind` made from its template, initialised from `info`.
    Enemy& MakeEnemy(engine::Vec3 position, const EnemyInfo& info, Unit* target = nullptr) {
        const engine::Template* original = GameManager::Instance()->GetEnemyTemplate(static_cast<int>(info.EnemyType));
        engine::GameObject* obj = engine::Instantiate(*original);
        obj->transform.SetPosition(position);
        auto* enemy = obj->GetComponent<Enemy>();
        enemy->Init(info);
        enemy->Target = target;
        if (title) {
            enemy->TitleScript = title;
            title->EnemyList.emplace_back(obj);
        }
        return *enemy;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::PrefStore> store;
    engine::FakeClock clock;
    engine::PhysicsWorld physics;
    // After the physics, so it goes first: components leave the simulation
    // while it still exists.
    engine::Engine engine;
    engine::Handle<Title> title;
    engine::Handle<engine::GameObject> missiles;
};

}  // namespace game::battletest
