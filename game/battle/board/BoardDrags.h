#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class PointerEventData;
}

namespace game {

class DragDropUI;

// The board as a card's drag handle sees it: where the card's pointer events go.
//
// A card's `DragDropUI::TitleScript` holds it, so the handle knows nothing
// else of the board. The card board implements it.
class BoardDrags : public engine::Behaviour {
public:
    virtual void OnDragStarted(DragDropUI& drag) = 0;
    virtual void OnDraging(DragDropUI& drag, engine::PointerEventData& data) = 0;
    // `drag` is the card under the finger.
    virtual void OnDrop(DragDropUI& drag) = 0;
    virtual void OnDragEnded() = 0;
};

}  // namespace game
