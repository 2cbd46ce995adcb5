/*
 * Tests the camera's conversion between world and canvas coordinates, and the choice of the main
 * camera. The conversion cases run each point in both directions, so the two methods are checked
 * against the same numbers. The selection test changes enabled and active states step by step, and
 * each step relies on the state left by the one before.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The canvas is 720 by 1280 with its centre at (360, 640), and the scale is 640 / size. For the
// zoomed out case that is 50, so x is 360 + (-10 - 1) * 50 = -190. Points off the canvas are not
// clamped. The z result is the distance from the camera: 0 - (-10) = 10.
TEST(CameraTest, ConvertsBetweenWorldAndCanvasBothWays) {
    struct Case {
        const char* name;
        Vec3 cameraPos;
        float size;
        Vec3 world;
        Vec3 screen;
    };
    // Size 6.4: 100 canvas units per world unit; size 3.2: 200.
    const Case cases[] = {
        {"origin at the centre", {0, 0, -10}, 6.4f, {0, 0, 0}, {360, 640, 10}},
        {"lower left corner", {0, 0, -10}, 6.4f, {-3.6f, -6.4f, 0}, {0, 0, 10}},
        {"upper right corner", {0, 0, -10}, 6.4f, {3.6f, 6.4f, 0}, {720, 1280, 10}},
        {"camera moved", {2, -1, -10}, 6.4f, {2, -1, 0}, {360, 640, 10}},
        {"zoomed in", {0, 0, -10}, 3.2f, {1, 1, 0}, {560, 840, 10}},
        {"zoomed out, off screen", {1, 1, 0}, 12.8f, {-10, 20, 5}, {360 - 550, 640 + 950, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->transform->localPosition = c.cameraPos;
        cam->orthographicSize = c.size;
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = GameObject::Create("first")->AddComponent<Camera>();
    auto* second = GameObject::Create("second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    // The component itself is enabled again here, so only the inactive object keeps this camera
    // from being chosen.
    first->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    Destroy(second->gameObject);
    // Checked before the next frame runs, so a destroyed camera has to drop out at once.
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera being destroyed is no longer main";
    engine.Frame(Engine::HeadlessFrameTime);
    first->gameObject->SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace engine
