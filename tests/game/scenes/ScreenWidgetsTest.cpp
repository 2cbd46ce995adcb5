// The effect widgets the battle screen and its templates carry: each is
// found where the game uses it, and plays when it is used.
#include "game/battle/board/BoardHarness.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/scenes/BattleTemplates.h"
#include "game/ui/DestroyAfterSecond.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/ScaleUpWhenVisible.h"
#include "game/ui/SoundPlayer.h"
#include "game/ui/UINumberRaiser.h"
#include "game/ui/UIParticle.h"
#include "game/ui/UpDownForever.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::BoardHarness;

// A null object counts as not carrying the widget, so a failed lookup by path or name fails the
// expectation instead of crashing the test.
template <class W>
bool Carries(const engine::GameObject* obj) {
    return obj && obj->GetComponent<W>() != nullptr;
}

// Instantiates a copy of the template, checks the copy itself and then its direct children, and
// destroys the copy again. A widget two levels down is not found, and a null template gives false.
template <class W>
bool TemplateCarries(const engine::Template* t) {
    if (!t) return false;
    engine::GameObject* copy = engine::Instantiate(*t);
    bool found = copy->GetComponent<W>() != nullptr;
    for (engine::Transform* child : copy->transform.Children()) found = found || Carries<W>(child->gameObject);
    engine::Destroy(copy);
    return found;
}

// Depth-first search by name that starts with the root itself and returns the first match. A null
// root gives null, so calls can be nested: if the outer name is missing, the inner search simply
// finds nothing.
engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (std::string(root->name) == name) return root;
    for (engine::Transform* child : root->transform.Children()) {
        if (engine::GameObject* found = FindDeep(child->gameObject, name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST(ScreenWidgets, EveryWidgetIsWhereTheGameUsesIt) {
    BoardHarness b;
    auto& t = b.T();
    EXPECT_TRUE(Carries<game::UINumberRaiser>(t.LblGold->gameObject));
    EXPECT_TRUE(TemplateCarries<game::ScaleAndFade>(t.Board->GoldShineEffect));
    EXPECT_TRUE(TemplateCarries<game::ScaleAndFade>(t.GoldTemplate));
    EXPECT_TRUE(TemplateCarries<game::ScaleAndFade>(t.HitEffect));
    EXPECT_TRUE(TemplateCarries<game::DestroyAfterSecond>(t.GoldToTextTemplate));
    for (const engine::Template* blast : {t.FireBallExplosion, t.ParticleExplosion, t.RocketExplosion, t.GroundExplosion}) {
        EXPECT_TRUE(TemplateCarries<game::SoundPlayer>(blast));
    }
    EXPECT_TRUE(TemplateCarries<game::SoundPlayer>(t.HitEffect));
    for (const engine::Template* hero : t.Board->HeroTemplateList) EXPECT_TRUE(TemplateCarries<game::SoundPlayer>(hero));
    // Both rows are searched for a button of the same name, so the row is found first and the
    // button inside it.
    for (const char* row : {"itemPopulation", "itemSummon"}) {
        EXPECT_TRUE(Carries<game::UIParticle>(FindDeep(FindDeep(b.h.Find("Popups/pnlUtil"), row), "btnUpgrade"))) << row;
    }
    EXPECT_TRUE(Carries<game::UpDownForever>(b.h.Find("hand")));
    EXPECT_TRUE(Carries<game::UpDownForever>(b.h.Find("Bottom/btnSummon/hand")));
    EXPECT_TRUE(Carries<game::ScaleUpWhenVisible>(b.h.Find("btnTutorial0")));
    b.h.Step();
}

// The shine of a merge pops and fades out instead of standing still.
TEST(ScreenWidgets, TheMergeShinePopsAndFades) {
    BoardHarness b;
    b.Put(3, {200.0f, 400.0f});
    b.Put(3, {450.0f, 400.0f});
    // Two cards of the same index, one dropped exactly on the other, make the merge that spawns
    // the shine.
    b.h.Drag({200.0f, 400.0f}, {450.0f, 400.0f});
    b.h.Step();
    engine::GameObject* shine = nullptr;
    // The shine is known by its copy's name. The loop does not stop at a match, so with several
    // active ones the last is kept.
    for (const auto& obj : engine::World::Current().Objects()) {
        if (obj->name == "goldShine(Clone)" && obj->ActiveInHierarchy()) shine = obj.get();
    }
    ASSERT_NE(shine, nullptr);
    auto* sprite = shine->GetComponent<engine::SpriteRenderer>();
    // Taken after one step, as the base for the later comparison.
    const float scale0 = shine->transform.localScale.x;
    b.h.StepSeconds(0.3);
    EXPECT_NE(shine->transform.localScale.x, scale0) << "it pops";
    // 0.3 + 0.9 = 1.2 seconds after the base scale was read. The object has to exist until then,
    // since its sprite is still read here.
    b.h.StepSeconds(0.9);
    EXPECT_LT(sprite->color.a, 0.05f) << "and has faded out";
}
