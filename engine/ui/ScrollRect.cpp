/*
 * Keeps one scroll distance per axis and moves the content to match it. Drags, the wheel and the
 * normalized setter only change that distance; ClampContent then limits it and places the content,
 * so each route obeys the same bounds.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

namespace {

UiRect ViewOf(const ScrollRect& s) {
    const GameObject* view = s.viewport ? s.viewport.Get() : s.gameObject;
    return UiRect::Of(view->transform);
}

// How far the content can move before its far edge leaves the viewport's.
Vec2 Range(const UiRect& view, const UiRect& content) {
    // Content 900 high in a 600 high view gives 300; content that fits gives 0 and stays pinned.
    return {std::max(0.0f, content.size.x - view.size.x), std::max(0.0f, content.size.y - view.size.y)};
}

}  // namespace

void ScrollRect::ClampContent() {
    if (!content) return;
    const UiRect view = ViewOf(*this);
    const UiRect c = UiRect::Of(content->transform);
    const Vec2 range = Range(view, c);
    // A switched-off axis returns to 0, discarding what a drag or the wheel added.
    _scrolled.x = horizontal ? std::clamp(_scrolled.x, 0.0f, range.x) : 0.0f;
    _scrolled.y = vertical ? std::clamp(_scrolled.y, 0.0f, range.y) : 0.0f;
    // Wanted edge minus present edge: view top 1000, scrolled 150 and content top 1100 move it up
    // 50.
    const Vec2 shift{(view.Left() - _scrolled.x) - c.Left(), (view.Top() + _scrolled.y) - c.Top()};
    if (shift.x != 0.0f || shift.y != 0.0f) {
        Transform& t = content->transform;
        const Vec3 p = t.Position();
        t.SetPosition({p.x + shift.x, p.y + shift.y, p.z});
    }
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (!content) return 1.0f;
    const float range = Range(ViewOf(*this), UiRect::Of(content->transform)).y;
    // Distance counts from the top, hence the inversion: 75 of 300 gives 0.75.
    return range > 0.0f ? std::clamp(1.0f - _scrolled.y / range, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    const float range = Range(ViewOf(*this), UiRect::Of(content->transform)).y;
    _scrolled.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * range;
    ClampContent();
}

void ScrollRect::OnBeginDrag(PointerEventData&) { _dragging = true; }

void ScrollRect::OnDrag(PointerEventData& eventData) {
    // Y points up but _scrolled.x counts leftward, so opposite signs make the content follow the
    // pointer.
    _scrolled.x -= eventData.delta.x;
    _scrolled.y += eventData.delta.y;
    ClampContent();
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    // The wheel turned away from the player shows what is above, as in every
    // list on a desktop; a wheel turned sideways scrolls a wide list.
    _scrolled.y -= eventData.scrollDelta.y * scrollSensitivity;
    _scrolled.x += eventData.scrollDelta.x * scrollSensitivity;
    ClampContent();
}

// Picks up content or viewport size changes without any input.
void ScrollRect::Update() { ClampContent(); }

}  // namespace engine
