#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Image;

// Raises onClick when the pointer is pressed and released over it (or over one
// of its children) without dragging, while it is interactable, active and
// enabled. Its target graphic is the Image on the same object.
class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;

    // Tints a renderer may multiply the target graphic's colour by.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    Image* TargetGraphic() const;
    // White normally; pressedTint while held; disabledTint when not interactable.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool _pressed = false;
};

}  // namespace engine
