// The battle scene's builder: what each option leaves out, and that the
// parts every build has are there and wired to the controller.
#include "game/battle/actors/BattleFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/scenes/SceneTemplates.h"
#include "game/scenes/TitleScene.h"

#include <gtest/gtest.h>

namespace game::battletest {

namespace {

bool Exists(const char* path) { return engine::GameObject::FindInWorld(path) != nullptr; }

}  // namespace

using SceneBuilderTest = BattleTest;

TEST_F(SceneBuilderTest, EachOptionLeavesOutItsParts) {
    struct Case {
        const char* name;
        bool screen, defence, scenery;
    };
    const Case table[] = {
        {"everything", true, true, true},
        {"no screen", false, true, true},
        {"no defence", true, false, true},
        {"no scenery", true, true, false},
        {"the fight alone", false, false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        TitleScene::Options options;
        options.screen = c.screen;
        options.defence = c.defence;
        options.scenery = c.scenery;
        Title& t = TitleScene::BuildWith(options);

        // Every build: the camera, the effect pool, the projectiles' parent
        // and the controller with its templates.
        EXPECT_TRUE(Exists("Main Camera"));
        EXPECT_TRUE(t.Pool);
        EXPECT_TRUE(t.Missiles);
        EXPECT_NE(t.MissileTemplate, nullptr);
        EXPECT_NE(t.Board->CardTemplate, nullptr);
        EXPECT_EQ(t.Board->HeroTemplateList.size(), 5u);

        EXPECT_EQ(Exists("Canvas"), c.screen);
        EXPECT_EQ(static_cast<bool>(t.TheCanvas), c.screen);
        EXPECT_EQ(static_cast<bool>(t.Popups), c.screen);
        EXPECT_EQ(t.Popups && t.Popups->Find("pnlUpgrade/scrollView/Viewport/Content/item (0)"), c.screen);
        // The panels, the menu bar and the tutorial come with the screen, each
        // on an object of its own; without them the controller's names for
        // their work do nothing.
        EXPECT_EQ(static_cast<bool>(t.UpgradeScript), c.screen);
        EXPECT_EQ(static_cast<bool>(t.UtilityScript), c.screen);
        EXPECT_EQ(static_cast<bool>(t.UnlockScript), c.screen);
        EXPECT_EQ(static_cast<bool>(t.MenuScript), c.screen);
        EXPECT_EQ(static_cast<bool>(t.TutorialScript), c.screen);
        if (!c.screen) {
            t.OnOpenUpgradeClick();
            t.OnUtilClick();
            t.OnSettingClick();
            t.ShowUnlockReward(3);
            t.OnGetAdsForUnlockClick();
            t.CheckTutorial();
            t.OnTutorialClick();
            t.OnCloseUtil();
            EXPECT_FALSE(t.Paused) << "no popup opened, no hint paused the battle";
        }

        EXPECT_EQ(static_cast<bool>(t.Girl), c.defence);
        EXPECT_EQ(static_cast<bool>(t.SpawningPool), c.defence);

        EXPECT_EQ(Exists("Background"), c.scenery);
        EXPECT_EQ(t.gameObject->GetComponent<engine::AudioSource>() != nullptr, c.scenery);

        engine.GetWorld().DestroyAll();
        Step();
    }
}

TEST_F(SceneBuilderTest, TemplatesAreRegisteredOnceByPathAndNamedForTheirCopies) {
    int built = 0;
    const auto recipe = [&built](engine::GameObject&) { ++built; };
    const engine::Template& first = SceneTemplates::Get("Prefabs/test", "test", recipe);
    const engine::Template& again = SceneTemplates::Get("Prefabs/test", "other", recipe);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/test"), &first);
    engine::GameObject* copy = engine::Instantiate(first);
    EXPECT_EQ(copy->name, "test(Clone)");
    EXPECT_EQ(built, 1);
    // The scene's own templates are found the same way.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/card"), nullptr);
    const engine::Template& card = TitleScene::CardTemplate();
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefabs/card"), &card);
}

}  // namespace game::battletest
