/*
 * Tests GameManager and DataManager, the two services reached through Instance(), by loading small
 * named scenes and checking which objects outlive a scene change. Order matters throughout:
 * templates, stored prefs and a manager placed in a scene must exist before the first Instance()
 * call, because that call finds or makes the service and its data is read then. GoldWatcher adds a
 * listener that lives inside a scene, to check that its subscription ends with it.
 */
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"

#include "game/core/CoreTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/core/Consts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::coretest {
namespace {

// Each scene is a lambda that makes one named root object, so finding that name in the world tells
// a test which scene is loaded.
class ServicesTest : public CoreTest {
protected:
    ServicesTest() {
        engine::SceneManager::Register("CoreTestSceneA", [] { engine::GameObject::Create("sceneA root"); });
        engine::SceneManager::Register("CoreTestSceneB", [] { engine::GameObject::Create("sceneB root"); });
    }

    template <class T>
    static int CountLive() {
        int count = 0;
        // Objects marked for destruction can still be in this list; without the check a manager on
        // its way out would be counted beside its replacement.
        for (const auto& object : engine::World::Current().Objects()) {
            if (!object->IsDestroying() && object->GetComponent<T>()) ++count;
        }
        return count;
    }

    // Runs one frame after asking for the scene, so that checks after this call see the new
    // scene's objects and not the old ones.
    void LoadScene(const char* name) {
        engine::SceneManager::LoadScene(name);
        engine.Frame(engine::Engine::HeadlessFrameTime);
    }
};

// Stands in for the battle controller: follows the gold while it lives.
class GoldWatcher : public engine::Behaviour {
public:
    std::vector<int> seen;
    void Awake() override {
        // Passing this as the owner ties the subscription to the watcher; the lambda captures it
        // too, so it must not run once the watcher is destroyed.
        DataManager::Instance()->OnCurrencyChanged.Subscribe(this, [this] { seen.push_back(DataManager::Instance()->Gold()); });
    }
};

TEST_F(ServicesTest, GameManagerIsOneObjectThatSurvivesSceneLoads) {
    engine::SceneManager::LoadSceneImmediately("CoreTestSceneA");
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(CountLive<GameManager>(), 1);
    const std::string name = std::string(first->gameObject->name);
    // Stops the test on a wrong prefix, since substr throws on a name that is too short and stoi
    // on one without digits.
    ASSERT_TRUE(name.starts_with("GameManager Instance"));
    const int number = std::stoi(name.substr(std::string("GameManager Instance").size()));
    EXPECT_GE(number, 0);
    EXPECT_LT(number, 1000);

    LoadScene("CoreTestSceneB");
    ASSERT_NE(engine::GameObject::FindInWorld("sceneB root"), nullptr);
    EXPECT_EQ(engine::GameObject::FindInWorld("sceneA root"), nullptr);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(std::string(first->gameObject->name), name);
    EXPECT_EQ(first->EnemyTemplateList.size(), 3u);
    EXPECT_EQ(CountLive<GameManager>(), 1);
}

TEST_F(ServicesTest, InitLoadsThreeEnemyTemplatesAndKeepsGaps) {
    const engine::Template* normal =
        engine::Resources::AddTemplate("enemy/enemyPrefab (0)", engine::Template("enemyPrefab (0)", nullptr));
    const engine::Template* goldTeeth =
        engine::Resources::AddTemplate("enemy/enemyPrefab (2)", engine::Template("enemyPrefab (2)", nullptr));
    // Capturing starts before the first Instance() call, because the missing template (1) is
    // logged while that call fills the list.
    engine::LogCapture log;
    GameManager* manager = GameManager::Instance();
    // A missing template leaves a null in its slot. If the gap were closed, goldTeeth would move
    // from index 2 to 1 and lookups by number would be off.
    EXPECT_EQ(manager->EnemyTemplateList, (std::vector<const engine::Template*>{normal, nullptr, goldTeeth}));
    EXPECT_EQ(manager->GetEnemyTemplate(0), normal);
    EXPECT_EQ(manager->GetEnemyTemplate(1), nullptr);
    EXPECT_EQ(manager->GetEnemyTemplate(2), goldTeeth);
    // Outside the list: none, and said in the log, instead of failing the frame.
    EXPECT_EQ(manager->GetEnemyTemplate(3), nullptr);
    EXPECT_EQ(manager->GetEnemyTemplate(-1), nullptr);
    EXPECT_TRUE(log.Contains("enemy/enemyPrefab (1)"));
    EXPECT_EQ(log.Count("enemy template 3 asked for"), 1u);

    EXPECT_FALSE(manager->IsScheduledEnemiesLeft);
    EXPECT_EQ(manager->Stage, 0);
    EXPECT_FALSE(manager->IsFromTitle);
    EXPECT_FALSE(manager->IsBoss);
    EXPECT_FALSE(manager->TitleScript);
    EXPECT_FALSE(manager->CurrentPopup);
}

TEST_F(ServicesTest, ManagerPlacedInTheSceneIsAdoptedAsItIs) {
    const engine::Template* placed = engine::Resources::AddTemplate("placed", engine::Template("placed", nullptr));
    // A loadable enemy template is there on purpose: a manager that refilled its list on adoption
    // would end up with more than the one placed entry.
    engine::Resources::AddTemplate("enemy/enemyPrefab (0)", engine::Template("enemyPrefab (0)", nullptr));
    engine::SceneManager::Register("CoreTestSceneWithManager", [placed] {
        auto* manager = engine::GameObject::Create("configured")->AddComponent<GameManager>();
        manager->EnemyTemplateList = {placed};
        manager->IsScheduledEnemiesLeft = true;
    });
    engine::SceneManager::LoadSceneImmediately("CoreTestSceneWithManager");
    GameManager* manager = GameManager::Instance();
    EXPECT_EQ(manager->gameObject->name, "configured");
    EXPECT_EQ(manager->EnemyTemplateList, std::vector<const engine::Template*>{placed});
    EXPECT_TRUE(manager->IsScheduledEnemiesLeft);

    // The scene owns it: the next scene load takes it away, and a fresh one
    // is made on the next access.
    LoadScene("CoreTestSceneA");
    GameManager* fresh = GameManager::Instance();
    // Compared by name, not address: the old manager is gone, and a new object could be given the
    // same address.
    EXPECT_NE(fresh->gameObject->name, "configured");
    EXPECT_EQ(fresh->EnemyTemplateList.size(), 3u);
    EXPECT_EQ(CountLive<GameManager>(), 1);
}

TEST_F(ServicesTest, UnitSprites) {
    EXPECT_EQ(GameManager::GetUnitSpriteName(0), "unit0");
    EXPECT_EQ(GameManager::GetUnitSpriteName(12), "unit12");
    engine::Sprite sprite;
    sprite.name = "unit12";
    sprite.shape = engine::Sprite::Shape::Rect;
    const engine::Sprite* added = engine::Resources::AddSprite("unit12", sprite);
    // The lookup goes by name: 12 becomes "unit12", the key the sprite was just added under.
    EXPECT_EQ(GameManager::GetUnitSprite(12), added);
    EXPECT_EQ(GameManager::GetUnitSprite(987654), nullptr);
}

TEST_F(ServicesTest, BackKeyClosesTheCurrentPopup) {
    GameManager* manager = GameManager::Instance();
    engine::GameObject* popup = engine::GameObject::Create("popup");
    manager->CurrentPopup = popup;
    engine.Frame(engine::Engine::HeadlessFrameTime);
    EXPECT_TRUE(manager->CurrentPopup);

    engine::Input::PressKey(engine::KeyCode::Escape);
    engine.Frame(engine::Engine::HeadlessFrameTime);
    EXPECT_FALSE(manager->CurrentPopup);

    // With no popup left the key does nothing.
    engine::Input::PressKey(engine::KeyCode::Escape);
    engine.Frame(engine::Engine::HeadlessFrameTime);
    EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(ServicesTest, FreshStartStoresZeroCurrencies) {
    // Needs empty prefs, or the checks below could not show that DataManager wrote the zeros
    // itself.
    ASSERT_FALSE(engine::Prefs::HasKey("Key_Gold"));
    DataManager* data = DataManager::Instance();
    EXPECT_EQ(data->gameObject->name, "DataManager");
    EXPECT_EQ(DataManager::Instance(), data);
    EXPECT_TRUE(engine::Prefs::HasKey("Key_Gold"));
    EXPECT_TRUE(engine::Prefs::HasKey("Key_Gem"));
    // The fallback is -1, so a 0 here can only come from the store.
    EXPECT_EQ(engine::Prefs::GetInt("Key_Gold", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Key_Gem", -1), 0);
    EXPECT_EQ(data->Gold(), 0);
    EXPECT_EQ(data->Gem(), 0);
}

TEST_F(ServicesTest, StartUpRewriteKeepsStoredAmounts) {
    // Stored before the first Instance() call, since that call writes the currency keys; the
    // amounts must survive it.
    engine::Prefs::SetInt(Consts::Key_Gold, 1234);
    engine::Prefs::SetInt(Consts::Key_Gem, 7);
    DataManager* data = DataManager::Instance();
    EXPECT_EQ(data->Gold(), 1234);
    EXPECT_EQ(data->Gem(), 7);
}

TEST_F(ServicesTest, CurrencyListenersSeeTheNewAmount) {
    DataManager* data = DataManager::Instance();
    std::vector<int> seen;
    data->OnCurrencyChanged.Subscribe([&] { seen.push_back(data->Gold()); });
    data->SetGold(50);
    data->SetGold(50);  // unchanged, still announced
    // Gold and gem share one event, so the listener runs a third time and reads gold, still 50.
    data->SetGem(3);
    EXPECT_EQ(seen, (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_Gold, 0), 50);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_Gem, 0), 3);
}

TEST_F(ServicesTest, CurrencyEventReachesOnlyTheLiveController) {
    engine::SceneManager::Register("CoreTestBattle", [] { engine::GameObject::Create("controller")->AddComponent<GoldWatcher>(); });
    engine::SceneManager::LoadSceneImmediately("CoreTestBattle");
    // Kept as a handle, which turns false when its object is destroyed; a raw pointer could not be
    // tested after the reload.
    engine::Handle<GoldWatcher> first = engine::World::Current().FindObjectOfType<GoldWatcher>();
    ASSERT_TRUE(first);
    DataManager::Instance()->SetGold(10);
    EXPECT_EQ(first->seen, std::vector<int>{10});

    LoadScene("CoreTestBattle");
    EXPECT_FALSE(first);
    GoldWatcher* second = engine::World::Current().FindObjectOfType<GoldWatcher>();
    ASSERT_NE(second, nullptr);
    DataManager::Instance()->SetGold(25);
    EXPECT_EQ(second->seen, std::vector<int>{25});
    // One subscriber means the first watcher's entry was removed with it, not just that it stayed
    // silent.
    EXPECT_EQ(DataManager::Instance()->OnCurrencyChanged.Count(), 1u);
}

}  // namespace
}  // namespace game::coretest
