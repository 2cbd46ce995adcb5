/*
 * Passes a card's pointer events to the board in TitleScript, with the card itself as argument
 * where the board needs to know which one. With no board set the events do nothing beyond their
 * log lines.
 */
#include "game/battle/board/DragDropUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/board/BoardDrags.h"

namespace game {

int DragDropUI::UnitIndex() const {
    // Only a found Hero is remembered: while there is none, each call searches again, so a Hero
    // added later is still picked up.
    if (!_hero) _hero = gameObject->GetComponent<Hero>();
    const Hero* hero = _hero.Get();
    return hero ? hero->Index : -1;
}

void DragDropUI::OnDrop(engine::PointerEventData&) {
    engine::Log::Info("onDrop {0}", gameObject->name);
    if (BoardDrags* board = TitleScript.Get()) board->OnDrop(*this);
    engine::Log::Info("drop complete{0}", gameObject->name);
}

void DragDropUI::OnBeginDrag(engine::PointerEventData&) {
    if (BoardDrags* board = TitleScript.Get()) board->OnDragStarted(*this);
}

void DragDropUI::OnEndDrag(engine::PointerEventData&) {
    engine::Log::Info("Drag ended {0}", gameObject->name);
    if (BoardDrags* board = TitleScript.Get()) board->OnDragEnded();
}

void DragDropUI::OnDrag(engine::PointerEventData& eventData) {
    if (BoardDrags* board = TitleScript.Get()) board->OnDraging(*this, eventData);
}

}  // namespace game
