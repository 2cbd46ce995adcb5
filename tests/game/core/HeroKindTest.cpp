// What each hero index means to the battle, and that every projectile a
// kind asks for is one the battle's templates provide.

#include "game/core/HeroKind.h"

#include "engine/core/Resources.h"
#include "game/scenes/BattleTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::HeroKind;

// One row of expected answers for a hero index. The rows cover both ends of the common range, 0
// and 9, and each special index from 10 to 14.
struct Kind {
    int index;
    bool common;
    bool fast;
    bool laser;
    const char* projectile;  // "" for the plain one
    const char* sound;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {0, true, false, false, "", "throw_weak"},
        {3, true, false, false, "", "throw_weak"},
        {9, true, false, false, "", "throw_weak"},
        {10, false, false, false, "Prefabs/bullet0", "throw_strong"},
        {11, false, true, false, "Prefabs/bullet1", "throw_strong"},
        {12, false, false, true, "Prefabs/bullet2", "laser"},
        {13, false, false, false, "Prefabs/bullet3", "throw_strong"},
        {14, false, false, false, "Prefabs/bullet4", "throw_strong"},
    };
    return kinds;
}

TEST(HeroKind, AnswersForEveryIndex) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.index);
        const HeroKind kind(k.index);
        EXPECT_EQ(kind.Index(), k.index);
        EXPECT_EQ(kind.IsCommon(), k.common);
        EXPECT_EQ(kind.HasFastProjectile(), k.fast);
        EXPECT_EQ(kind.IsLaser(), k.laser);
        // The expected text is a plain pointer, so one side is made a string to compare characters
        // and not addresses.
        EXPECT_EQ(std::string(kind.ProjectilePath()), k.projectile);
        EXPECT_EQ(std::string(kind.ThrowSound()), k.sound);
        EXPECT_EQ(kind.ThrowSoundIgnoresWeakSwitch(), !k.common);
        if (!k.common) {
            // Special kinds are counted from 10 in the template list: index 13 is entry 3, and
            // entry 3 leads back to 13. Common kinds have no entry to ask for.
            EXPECT_EQ(kind.TemplateEntry(), k.index - 10);
            EXPECT_EQ(HeroKind::FromTemplateEntry(kind.TemplateEntry()).Index(), k.index);
        }
    }
    EXPECT_EQ(std::string(HeroKind(15).ProjectilePath()), "") << "no projectile past the highest index";
}

TEST(HeroKind, AttackAtALevelIsTheAttackFormula) {
    struct Case {
        int index, level, att;
    };
    // The rows agree with 2 * index + 1 plus (index + 1) for each level: index 3 at level 10 is 7
    // + 4 * 10 = 47, and index 12 at level 5 is 25 + 13 * 5 = 90.
    for (const Case& c : std::vector<Case>{{0, 0, 1}, {14, 0, 29}, {3, 10, 47}, {12, 5, 90}}) {
        EXPECT_EQ(HeroKind(c.index).AttackAt(c.level), c.att) << c.index << " at " << c.level;
    }
}

TEST(HeroKind, EveryThrowerFindsItsProjectileAmongTheBattleTemplates) {
    // Templates are shared by the whole process and this test has no fixture, so it clears them
    // before and after itself.
    engine::Resources::ClearTemplates();
    game::BattleTemplates::RegisterAll();
    for (int i = 0; i <= HeroKind::Max; ++i) {
        const HeroKind kind(i);
        SCOPED_TRACE(i);
        if (kind.IsCommon()) {
            // Common kinds share one missile and name no path of their own.
            EXPECT_NE(engine::Resources::LoadTemplate(game::BattleTemplates::MissilePath), nullptr);
        } else if (kind.IsLaser()) {
            // The laser does name a path, but nothing may be registered under it.
            EXPECT_EQ(engine::Resources::LoadTemplate(kind.ProjectilePath()), nullptr) << "the laser throws nothing";
        } else {
            EXPECT_NE(engine::Resources::LoadTemplate(kind.ProjectilePath()), nullptr);
        }
    }
    engine::Resources::ClearTemplates();
}

}  // namespace
