// The laser hero's beam on the battle screen reaches the enemy it aims at.
#include "game/battle/board/BoardHarness.h"

#include "engine/render/Camera.h"

#include <gtest/gtest.h>

TEST(LaserBeam, RunsFromTheCardToTheClosestEnemy) {
    testsupport::BoardHarness b;
    auto& t = b.T();
    engine::GameObject* card = b.Put(12, {300.0f, 400.0f});
    engine::GameObject* beam = card->Find("laser/beam");
    ASSERT_NE(beam, nullptr);
    for (int i = 0; i < 600 && (t.EnemyList.empty() || !t.EnemyList.front()); ++i) b.h.Step();
    ASSERT_FALSE(t.EnemyList.empty());
    for (int frames : {1, 90}) {
        b.h.Step(frames);
        engine::GameObject* enemy = t.EnemyList.empty() ? nullptr : t.EnemyList.front().Get();
        if (!enemy) break;
        ASSERT_TRUE(beam->ActiveInHierarchy());
        // The laser aims at the closest enemy: the first one of the wave here.
        const engine::Vec3 start = card->Find("laser")->transform.Position();
        const engine::Vec3 middle = beam->transform.Position();
        const engine::Vec3 end = start + (middle - start) * 2.0f;
        const engine::Vec3 target = engine::Camera::Main()->WorldToScreenPoint(enemy->transform.Position());
        EXPECT_NEAR(end.x, target.x, 3.0f);
        EXPECT_NEAR(end.y, target.y, 3.0f);
    }
}
