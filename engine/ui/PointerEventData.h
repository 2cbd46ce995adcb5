#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

// What the pointer hit at one moment.
struct RaycastResult {
    GameObject* gameObject = nullptr;
};

// One pointer event as a handler sees it. Positions are canvas units. The
// object pointers are valid for the duration of the handler call only.
class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    Vec2 position{};       // where the pointer is now
    Vec2 delta{};          // movement since the previous event
    Vec2 pressPosition{};  // where the press started
    Vec2 scrollDelta{};    // wheel notches of a scroll event, y up (away from the player)
    InputButton button = InputButton::Left;
    int pointerId = 0;
    int clickCount = 0;
    bool dragging = false;  // a drag started during this press

    GameObject* pointerPress = nullptr;  // the object that took the press
    GameObject* pointerDrag = nullptr;   // the object being dragged
    RaycastResult pointerCurrentRaycast;  // the object under the pointer now
    RaycastResult pointerPressRaycast;    // the object under the pointer at the press

    // A handler may mark the event as consumed; the system does not look at it.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
