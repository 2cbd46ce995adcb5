/*
 * Lets heroes throw and places effects through the controller, then checks the objects that
 * result. Missiles are looked up among the children of the missiles container, flashes and sparks
 * among the active children of the pool. The fixture builds the controller, and each test steps
 * one frame before it acts. Heroes stand at canvas coordinates while missiles and effects live in
 * world units, so several checks compare the two spaces.
 */
#include "game/battle/actors/BattleFixture.h"

#include "game/battle/actors/ExplosionTypes.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/actors/Missile.h"

#include <fmt/format.h>

#include <vector>

namespace game::battletest {

class TitleAttackTest : public BattleTest {
protected:
    // Built in the constructor, so title is set before a test body or helper uses it.
    TitleAttackTest() { MakeController(); }

    // A card-like hero on the canvas at the screen point of world (0, 0).
    Hero& MakeHero(int index, int att = 1) {
        engine::GameObject* obj = engine::GameObject::Create(fmt::format("hero{0}", index));
        obj->transform.SetPosition({360.0f, 640.0f, 0.0f});
        auto* hero = obj->AddComponent<Hero>();
        hero->Index = index;
        hero->ATT = att;
        hero->TitleScript = title;
        return *hero;
    }

    // A destroyed missile can stay under the container until its frame ends; skipping it keeps the
    // count to live throws.
    std::vector<Missile*> Thrown() const {
        std::vector<Missile*> out;
        for (engine::Transform* child : missiles->transform.Children()) {
            if (auto* m = child->gameObject->GetComponent<Missile>(); m && !child->gameObject->IsDestroying()) {
                out.push_back(m);
            }
        }
        return out;
    }

    // Matches by name prefix and skips inactive children, since returned objects stay in the pool
    // switched off. Gives nullptr when none is active.
    engine::GameObject* ActivePooled(const char* templatePath) const {
        for (engine::Transform* child : title->Pool->transform->Children()) {
            if (child->gameObject->ActiveSelf() && child->gameObject->name.starts_with(templatePath)) {
                return child->gameObject;
            }
        }
        return nullptr;
    }
};

TEST_F(TitleAttackTest, ThrowCarriesTheAttackOfTheCurrentLevel) {
    struct Case {
        int index;
        int level;
        float speed;  // 0: the template's own
    };
    Step();
    for (const Case& c : std::vector<Case>{{0, 0, 0.0f}, {3, 10, 0.0f}, {10, 2, 0.0f}, {11, 0, 10.0f}, {14, 1, 0.0f}}) {
        SCOPED_TRACE(c.index);
        engine::Prefs::SetInt(fmt::format(fmt::runtime(Consts::Key_UnitLevelFormat), c.index), c.level);
        // The hero's own ATT of 999 matches no expected value, so a missile that copied it would
        // fail; the attack has to come from the saved level.
        Hero& hero = MakeHero(c.index, 999);
        Enemy& enemy = MakeEnemy({0.0f, 2.5f, 0.0f}, EnemyInfo(EnemyTypes::Normal, 100000, 1, 0.0f));
        Step();
        // Set after the hero's first frame, a timer just below zero makes the attack due in the
        // next step, which must give exactly one missile.
        hero.SetAttackerTimer(-0.01f);
        Step();
        const std::vector<Missile*> thrown = Thrown();
        ASSERT_EQ(thrown.size(), 1u);
        Missile& missile = *thrown[0];
        // Index 3 at level 10 gives 10 * 4 + 2 * 3 + 1 = 47; index 0 at level 0 gives 1.
        EXPECT_EQ(missile.ATT, c.level * (c.index + 1) + 2 * c.index + 1);
        EXPECT_EQ(missile.Target.Get(), enemy.gameObject);
        EXPECT_EQ(missile.TitleScript.Get(), title.Get()) << "it flies in the battle that threw it";
        EXPECT_EQ(missile.TargetPos(), enemy.transform->Position());
        if (c.speed > 0.0f) {
            EXPECT_FLOAT_EQ(missile.Speed, c.speed);
        }
        if (c.index == 11) {
            // Either direction is accepted for index 11, but no angle between them.
            const float r = missile.transform->localRotation;
            EXPECT_TRUE(r == 0.0f || r == 180.0f) << r;
        }
        const engine::Vec3 p = missile.transform->Position();
        // The tolerance allows a small offset, while a position left in canvas units, 360 by 640,
        // would miss by far.
        EXPECT_NEAR(p.x, 0.0f, 0.2f) << "placed at the hero's world point";
        EXPECT_NEAR(p.y, 0.0f, 0.2f);
        engine::Destroy(missile.gameObject);
        engine::Destroy(hero.gameObject);
        engine::Destroy(enemy.gameObject);
        // The list is emptied by hand and the step finishes the destruction, so the next case
        // starts with no old target or missile.
        title->EnemyList.clear();
        Step();
    }
}

TEST_F(TitleAttackTest, MuzzleFlashSitsAtTheHerosWorldPoint) {
    Step();
    Hero& hero = MakeHero(12);
    title->AddMuzzleEffect(*hero.transform, 45.0f, 0.0f, 0.2f);
    engine::GameObject* flash = ActivePooled(BattleTemplates::MuzzleEffectPath);
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->transform.Position().x, 0.0f, 1e-4f);
    // The last argument of AddMuzzleEffect, 0.2, lifts the flash in world units from the hero's
    // point at y 0.
    EXPECT_NEAR(flash->transform.Position().y, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(flash->transform.Position().z, 0.0f);
    EXPECT_FLOAT_EQ(flash->transform.localScale.x, 0.3f);
    EXPECT_FLOAT_EQ(flash->transform.localRotation, 45.0f);
    StepSeconds(1.1f);
    EXPECT_FALSE(flash->ActiveSelf()) << "back in the pool after a second";
}

TEST_F(TitleAttackTest, HitEffectLiesInFrontWhateverTheDepth) {
    Step();
    engine::GameObject* at = engine::GameObject::Create("at");
    // The depth of 5 is there to be ignored: the spark keeps x and y but must lie at z -10.
    at->transform.SetPosition({1.0f, 2.0f, 5.0f});
    title->AddHitEffect(at->transform);
    engine::GameObject* spark = ActivePooled(BattleTemplates::HitEffectPath);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform.Position(), engine::Vec3(1.0f, 2.0f, -10.0f));
}

TEST_F(TitleAttackTest, ExplosionsComeFromTheirTypesTemplate) {
    Step();
    engine::GameObject* at = engine::GameObject::Create("at");
    at->transform.SetPosition({1.0f, 2.0f, 3.0f});
    const std::vector<std::pair<ExplosionTypes, const char*>> cases = {
        {ExplosionTypes::FireBall, BattleTemplates::FireBallExplosionPath},
        {ExplosionTypes::Particle, BattleTemplates::ParticleExplosionPath},
        {ExplosionTypes::Rocket, BattleTemplates::RocketExplosionPath},
        {ExplosionTypes::Ground, BattleTemplates::GroundExplosionPath},
    };
    for (const auto& [type, path] : cases) {
        SCOPED_TRACE(path);
        // Earlier explosions are still around in later rounds, so the returned object is checked
        // instead of searching the pool.
        engine::GameObject* obj = title->AddExplosion(at->transform, type);
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->name.starts_with(path));
        // Unlike the hit effect, an explosion keeps the depth of its source.
        EXPECT_EQ(obj->transform.Position(), engine::Vec3(1.0f, 2.0f, 3.0f));
        EXPECT_FLOAT_EQ(obj->transform.localScale.x, 0.3f);
    }
}

}  // namespace game::battletest
