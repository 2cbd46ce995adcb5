#include "engine/ui/EventSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Visits the canvas tree in draw order and records every object whose
// raycast-target graphic contains the point; later entries are drawn on top.
void CollectHits(const Transform& t, Vec2 point, std::vector<GameObject*>& hits) {
    GameObject* go = t.gameObject;
    if (go->IsDestroying() || !go->ActiveInHierarchy()) return;
    // Outside a mask nothing of its subtree is visible, so nothing can be hit.
    if (auto* mask = go->GetComponent<RectMask>(); mask && mask->IsEnabled() && !UiRect::ContainsPoint(t, point)) return;
    for (const auto& component : go->Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->raycastTarget && graphic->IsEnabled() && !graphic->IsDestroying() &&
            UiRect::ContainsPoint(t, point)) {
            hits.push_back(go);
            break;
        }
    }
    for (const Transform* child : t.Children()) CollectHits(*child, point, hits);
}

template <class I>
bool Implements(const Behaviour& b) {
    return dynamic_cast<const I*>(&b) != nullptr && b.IsActiveAndEnabled() && !b.IsDestroying();
}

template <class I>
bool HasHandler(const GameObject& go) {
    for (const auto& component : go.Components()) {
        if (Implements<I>(*component)) return true;
    }
    return false;
}

// The first object from `start` up through its ancestors with a live handler of I.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->transform.Parent() ? go->transform.Parent()->gameObject : nullptr) {
        if (!go->IsDestroying() && HasHandler<I>(*go)) return go;
    }
    return nullptr;
}

// Calls every handler of I on `target`. The list is taken first, as a handler
// may add components; each is re-checked just before its call. A target
// destroyed earlier in this frame still hears about the end of its own drag:
// a merged card is put away by that very call. (Nothing is freed before the
// frame ends, so the list's pointers hold for the call.)
template <class I>
bool Execute(GameObject* target, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    if (!target) return false;
    std::vector<Behaviour*> handlers;
    for (const auto& component : target->Components()) {
        if (dynamic_cast<I*>(component.get()) && component->IsActiveAndEnabled()) handlers.push_back(component.get());
    }
    for (Behaviour* b : handlers) {
        if (!b->IsActiveAndEnabled()) continue;
        (dynamic_cast<I*>(b)->*method)(data);
    }
    return !handlers.empty();
}

GameObject* FindDragHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->transform.Parent() ? go->transform.Parent()->gameObject : nullptr) {
        if (go->IsDestroying()) continue;
        if (HasHandler<IDragHandler>(*go) || HasHandler<IBeginDragHandler>(*go) || HasHandler<IEndDragHandler>(*go)) {
            return go;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<EventSystem>() : nullptr;
}

void EventSystem::PointerDown(Vec2 canvasPos) { _queue.push_back({Kind::Down, canvasPos}); }
void EventSystem::PointerMove(Vec2 canvasPos) { _queue.push_back({Kind::Move, canvasPos}); }
void EventSystem::PointerUp(Vec2 canvasPos) { _queue.push_back({Kind::Up, canvasPos}); }
void EventSystem::Scroll(Vec2 canvasPos, Vec2 notches) { _queue.push_back({Kind::Scroll, canvasPos, notches}); }

void EventSystem::OnFrameBegin() {
    // Handlers may queue more (a script driving the pointer); those wait a frame.
    std::vector<Queued> queue;
    queue.swap(_queue);
    for (const Queued& e : queue) {
        switch (e.kind) {
            case Kind::Down: ProcessDown(e.position); break;
            case Kind::Move: ProcessMove(e.position); break;
            case Kind::Up: ProcessUp(e.position); break;
            case Kind::Scroll: ProcessScroll(e.position, e.notches); break;
        }
    }
}

void EventSystem::OnSceneUnload() { CancelPointer(); }

void EventSystem::CancelPointer() {
    _pressed = false;
    _dragging = false;
    _pressObject.Reset();
    _pressRaycast.Reset();
    _clickObject.Reset();
    _dragObject.Reset();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 canvasPos) const {
    std::vector<GameObject*> hits;
    if (Canvas* canvas = Canvas::Main()) CollectHits(*canvas->transform, canvasPos, hits);
    return {hits.rbegin(), hits.rend()};
}

GameObject* EventSystem::Raycast(Vec2 canvasPos) const {
    std::vector<GameObject*> hits;
    if (Canvas* canvas = Canvas::Main()) CollectHits(*canvas->transform, canvasPos, hits);
    return hits.empty() ? nullptr : hits.back();
}

PointerEventData EventSystem::MakeData(Vec2 pos, GameObject* hit) const {
    PointerEventData data;
    data.position = pos;
    data.delta = pos - _position;
    data.pressPosition = _pressPosition;
    data.dragging = _dragging;
    data.clickCount = 0;
    data.pointerPress = _pressObject.Get();
    data.pointerDrag = _dragObject.Get();
    data.pointerCurrentRaycast.gameObject = hit;
    data.pointerPressRaycast.gameObject = _pressRaycast.Get();
    return data;
}

void EventSystem::ProcessDown(Vec2 pos) {
    // One pointer: a second press without a release first ends the old one.
    if (_pressed) ProcessUp(_position);

    GameObject* hit = Raycast(pos);
    _pressed = true;
    _dragging = false;
    _pressPosition = pos;
    _pressRaycast = hit;
    _clickObject = FindHandler<IPointerClickHandler>(hit);
    _dragObject = FindDragHandler(hit);
    GameObject* downObject = FindHandler<IPointerDownHandler>(hit);
    _pressObject = downObject ? downObject : _clickObject.Get();

    PointerEventData data = MakeData(pos, hit);
    _position = pos;
    Execute<IPointerDownHandler>(downObject, data, &IPointerDownHandler::OnPointerDown);
}

void EventSystem::ProcessMove(Vec2 pos) {
    if (!_pressed) {
        _position = pos;
        return;
    }
    PointerEventData data = MakeData(pos, nullptr);
    _position = pos;
    if (!_dragging && _dragObject && Vec2::Distance(pos, _pressPosition) > dragThreshold) {
        _dragging = true;
        data.dragging = true;
        data.pointerCurrentRaycast.gameObject = Raycast(pos);
        Execute<IBeginDragHandler>(_dragObject.Get(), data, &IBeginDragHandler::OnBeginDrag);
    }
    if (_dragging) {
        if (!data.pointerCurrentRaycast.gameObject) data.pointerCurrentRaycast.gameObject = Raycast(pos);
        data.pointerDrag = _dragObject.Get();
        Execute<IDragHandler>(_dragObject.Get(), data, &IDragHandler::OnDrag);
    }
}

void EventSystem::ProcessScroll(Vec2 pos, Vec2 notches) {
    GameObject* hit = Raycast(pos);
    PointerEventData data = MakeData(pos, hit);
    data.delta = {};
    data.scrollDelta = notches;
    // The wheel does not move the pointer, but the list under it is found
    // where the pointer is now.
    if (!_pressed) _position = pos;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit), data, &IScrollHandler::OnScroll);
}

void EventSystem::ProcessUp(Vec2 pos) {
    if (!_pressed) {
        _position = pos;
        return;
    }
    // A release somewhere else than the last move moves the pointer there first,
    // so a scripted press-and-release can drag without listing every step.
    if (pos != _position) ProcessMove(pos);

    GameObject* hit = Raycast(pos);
    PointerEventData data = MakeData(pos, hit);
    data.delta = {};
    _position = pos;

    Execute<IPointerUpHandler>(_pressObject.Get(), data, &IPointerUpHandler::OnPointerUp);

    if (!_dragging) {
        GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
        if (clickTarget && _clickObject == clickTarget) {
            data.clickCount = 1;
            Execute<IPointerClickHandler>(clickTarget, data, &IPointerClickHandler::OnPointerClick);
        }
    } else {
        // The drop reaches the object under the pointer before the dragged
        // object hears that its drag ended; the board's merge relies on it.
        // The dragged object is held across the drop: a drop that destroys
        // it empties the handle, but it still hears that its drag ended.
        GameObject* dragged = _dragObject.Get();
        data.pointerDrag = dragged;
        Execute<IDropHandler>(FindHandler<IDropHandler>(hit), data, &IDropHandler::OnDrop);
        data.pointerDrag = dragged;
        data.pointerCurrentRaycast.gameObject = Raycast(pos);
        Execute<IEndDragHandler>(dragged, data, &IEndDragHandler::OnEndDrag);
    }
    CancelPointer();
}

}  // namespace engine
