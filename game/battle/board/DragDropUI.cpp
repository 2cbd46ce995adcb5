/*
 * Forwards a card's drop and drag events to the board controller through its handle, doing nothing
 * but log when the handle gives no controller.
 */
#include "game/battle/board/DragDropUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/board/Title.h"

namespace game {

// Runs on the card dropped onto, so Title::OnDrop takes this one as the merge target and finds the
// dragged card itself.
void DragDropUI::OnDrop(engine::PointerEventData&) {
    engine::Log::Info("onDrop {0}", gameObject->name);
    if (Title* title = TitleScript.Get()) title->OnDrop(*this);
    engine::Log::Info("drop complete{0}", gameObject->name);
}

void DragDropUI::OnBeginDrag(engine::PointerEventData&) {
    if (Title* title = TitleScript.Get()) title->OnDragStarted(*this);
}

void DragDropUI::OnEndDrag(engine::PointerEventData&) {
    engine::Log::Info("Drag ended {0}", gameObject->name);
    if (Title* title = TitleScript.Get()) title->OnDragEnded();
}

void DragDropUI::OnDrag(engine::PointerEventData& eventData) {
    if (Title* title = TitleScript.Get()) title->OnDraging(*this, eventData);
}

}  // namespace game
