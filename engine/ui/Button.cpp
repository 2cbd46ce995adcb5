/*
 * Turns pointer events into a pressed flag and an onClick call; CurrentTint reads that flag
 * together with interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::TargetGraphic() const { return gameObject ? gameObject->GetComponent<Image>() : nullptr; }

Color Button::CurrentTint() const {
    if (!interactable) return disabledTint;
    return _pressed ? pressedTint : Color::White();
}

void Button::OnPointerDown(PointerEventData&) { _pressed = interactable; }

void Button::OnPointerUp(PointerEventData&) { _pressed = false; }

void Button::OnPointerClick(PointerEventData&) {
    // Cleared before onClick runs, so a listener that asks for IsPressed or the tint sees the
    // released state.
    _pressed = false;
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnDisable() { _pressed = false; }

}  // namespace engine
