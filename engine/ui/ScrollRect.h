#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class GameObject;

// A list the player scrolls by dragging or with the mouse wheel. The scroll rect owns the position of
// `content`: it keeps the content's top (and left) edge at the scrolled
// distance from the viewport's, so content that grows or shrinks stays pinned
// there, and the distance is kept within the content (no overscroll).
class ScrollRect : public Behaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // empty: this object's own rectangle
    bool vertical = true;
    bool horizontal = false;
    // Canvas units one notch of the wheel moves the content: about half a
    // row of the game's lists, so a turn of the wheel never skips a row.
    float scrollSensitivity = 50.0f;

    // Places the content at the scrolled distance now (also done every Update).
    void ClampContent();
    bool IsDragging() const { return _dragging; }
    // 1 at the top of the content, 0 at the bottom (1 when nothing to scroll).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Update() override;

private:
    bool _dragging = false;
    Vec2 _scrolled{};  // how far the content is moved up (y) and left (x), canvas units
};

}  // namespace engine
