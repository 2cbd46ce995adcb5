#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"

namespace engine {

// The orthographic camera the world is drawn through. Its transform gives the
// centre of the view; `orthographicSize` is half the visible height in world
// units, and the visible width follows the 720 x 1280 screen. Screen points
// are canvas units (0..720 x 0..1280, y up).
class Camera : public Behaviour {
public:
    static constexpr float ScreenWidth = 720.0f;
    static constexpr float ScreenHeight = 1280.0f;

    Camera();
    ~Camera() override;

    // 6.4 shows 12.8 units top to bottom: one world unit is 100 canvas units,
    // the size a sprite is drawn at its native size.
    float orthographicSize = 6.4f;
    Color backgroundColor = Color::Hex(0x314d79);

    // The first enabled camera on an active object, or nullptr.
    static Camera* Main();

    // Canvas units per world unit.
    float PixelsPerUnit() const;
    // z of the result is the depth in front of the camera (world z - camera z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the point is taken as the depth in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
