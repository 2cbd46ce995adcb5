#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class Title;

// A card's board handle: its hero index and slot, and the pointer events of
// the card, all handed to the controller. It keeps no drag state of its own.
class DragDropUI : public engine::Behaviour,
                   public engine::IDropHandler,
                   public engine::IBeginDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IDragHandler {
public:
    int UnitIndex = 0;
    // The card's place in the controller's HeroList.
    int SlotIndex = 0;
    engine::Handle<Title> TitleScript;

    void OnDrop(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
};

}  // namespace game
