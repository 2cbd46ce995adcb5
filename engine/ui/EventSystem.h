#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vec2.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

// The single pointer of the interface. The platform (or a test script) reports
// presses, moves and releases in canvas units; they are queued and delivered
// at the start of the next frame, in order, to the handlers of the object under
// the pointer: the topmost raycast-target graphic under the main canvas.
//
// A press that moves farther than dragThreshold becomes a drag: begin-drag,
// then drag on every move, and on release drop (to the object under the
// pointer) followed by end-drag (to the dragged object). A release without a
// drag over the object that took the press is a click.
class EventSystem : public Subsystem {
public:
    float dragThreshold = 5.0f;  // canvas units

    EventSystem() = default;
    ~EventSystem() override = default;

    // The registered instance of the running engine, nullptr when none.
    static EventSystem* Current();

    void PointerDown(Vec2 canvasPos);
    void PointerMove(Vec2 canvasPos);
    void PointerUp(Vec2 canvasPos);
    // The mouse wheel turned by `notches` (y up: away from the player) with
    // the pointer at `canvasPos`: delivered to the first scroll handler from
    // the object there up through its ancestors.
    void Scroll(Vec2 canvasPos, Vec2 notches);

    void OnFrameBegin() override;
    void OnSceneUnload() override;

    // The topmost hit object at a canvas point, or nullptr.
    GameObject* Raycast(Vec2 canvasPos) const;
    // Every hit object at a canvas point, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 canvasPos) const;

    bool IsPointerDown() const { return _pressed; }
    bool IsDragging() const { return _dragging; }
    Vec2 PointerPosition() const { return _position; }
    // Drops the press and any drag without delivering anything more.
    void CancelPointer();

private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Queued {
        Kind kind;
        Vec2 position;
        Vec2 notches{};
    };

    void ProcessDown(Vec2 pos);
    void ProcessMove(Vec2 pos);
    void ProcessUp(Vec2 pos);
    void ProcessScroll(Vec2 pos, Vec2 notches);
    PointerEventData MakeData(Vec2 pos, GameObject* hit) const;

    std::vector<Queued> _queue;
    bool _pressed = false;
    bool _dragging = false;
    Vec2 _position{};
    Vec2 _pressPosition{};
    Handle<GameObject> _pressObject;    // receiver of pointer-down (and of the click)
    Handle<GameObject> _pressRaycast;   // the object hit at the press
    Handle<GameObject> _clickObject;    // the object whose click handler would take the release
    Handle<GameObject> _dragObject;     // the object with a drag handler under the press
};

}  // namespace engine
