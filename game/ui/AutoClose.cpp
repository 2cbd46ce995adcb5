#include "game/ui/AutoClose.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void AutoClose::SetTimer() {
    _timer = CloseTime;
    _fired = false;
}

void AutoClose::RunWhile(bool on) {
    SetEnabled(on);
    if (engine::Text* label = Lbl.Get()) label->gameObject->SetActive(on);
}

void AutoClose::OnEnable() {
    // A popup shown again gets a fresh chance to close itself.
    _fired = false;
}

void AutoClose::Update() {
    _timer -= engine::Time::deltaTime;
    // Truncated towards zero, so the last second reads 0.
    if (Lbl) Lbl->SetText(std::to_string(static_cast<int>(_timer)));
    if (_timer >= 1.0f || _fired) return;

    _fired = true;
    if (engine::Button* button = AutoButton.Get()) {
        button->onClick.Invoke();
    } else {
        gameObject->SetActive(false);
    }
    Closed.Invoke();
}

}  // namespace game
