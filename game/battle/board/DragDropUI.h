#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class BoardDrags;
class Hero;

// A card's board handle: its slot, and the pointer events of the card, all
// handed to its board. It keeps no drag state of its own, and no index: the
// card's hero holds it.
class DragDropUI : public engine::Behaviour,
                   public engine::IDropHandler,
                   public engine::IBeginDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IDragHandler {
public:
    // The hero index of the card, read from its Hero; -1 on an object
    // without one.
    int UnitIndex() const;
    // The card's place in its board's HeroList.
    int SlotIndex = 0;
    // The board of the battle it is on; set when the card is summoned.
    engine::Handle<BoardDrags> TitleScript;

    void OnDrop(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    // Found once: the board asks for the index at every save and merge.
    mutable engine::Handle<Hero> _hero;
};

}  // namespace game
