/*
 * Converts points between world and canvas space and finds the camera to draw through. Constructor
 * and destructor keep a shared list of cameras current for Main to walk. Both conversions use the
 * same eye and scale, so one undoes the other up to rounding.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Every camera alive, in creation order, so Main() picks the oldest enabled one.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps a zero or negative orthographicSize from dividing by zero or mirroring the view.
constexpr float kMinSize = 1e-4f;

}  // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::Main() {
    for (Camera* c : AllCameras()) {
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && !c->gameObject->IsDestroying()) return c;
    }
    return nullptr;
}

float Camera::PixelsPerUnit() const { return ScreenHeight / (2.0f * std::max(orthographicSize, kMinSize)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = transform ? transform->Position() : Vec3{};
    const float ppu = PixelsPerUnit();
    // At 100 canvas units per world unit and the eye at (1, 0), world (2, 1) lands on (460, 740).
    return {(world.x - eye.x) * ppu + ScreenWidth * 0.5f, (world.y - eye.y) * ppu + ScreenHeight * 0.5f,
            world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = transform ? transform->Position() : Vec3{};
    const float ppu = PixelsPerUnit();
    return {(screen.x - ScreenWidth * 0.5f) / ppu + eye.x, (screen.y - ScreenHeight * 0.5f) / ppu + eye.y,
            screen.z + eye.z};
}

}  // namespace engine
