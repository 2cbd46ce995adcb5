#pragma once

#include "game/battle/Battle.h"

namespace engine {
class PointerEventData;
}

namespace game {

class DragDropUI;

// The battle as a card sees it: the battle, plus where its drags go.
//
// The battle as a card's board handle (`DragDropUI::TitleScript`) sees it:
// the battle, plus the place its pointer events go. The battle controller implements it; the handle
// knows nothing else of the controller.
class CardBoard : public Battle {
public:
    virtual void OnDragStarted(DragDropUI& drag) = 0;
    virtual void OnDraging(DragDropUI& drag, engine::PointerEventData& data) = 0;
    // `drag` is the card under the finger.
    virtual void OnDrop(DragDropUI& drag) = 0;
    virtual void OnDragEnded() = 0;
};

}  // namespace game
