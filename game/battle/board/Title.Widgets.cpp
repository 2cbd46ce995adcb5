// The controller's uses of the screen's widgets: self-closing popups, the
// counting gold label, and the flying gold text's lifetime.

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoClose.h"
#include "game/ui/DestroyAfterSecond.h"
#include "game/ui/UINumberRaiser.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
// The flying gold text's flight: 1 s down, 0.5 s to the label.
constexpr float GoldTextLife = 1.5f;
}  // namespace

void Title::PrepareAutoClose(engine::GameObject& obj) {
    auto* autoClose = obj.GetComponent<AutoClose>();
    if (!autoClose) return;
    autoClose->SetTimer();
    const bool known = std::any_of(_autoCloseRegisterList.begin(), _autoCloseRegisterList.end(),
                                   [autoClose](const engine::Handle<AutoClose>& h) { return h.Get() == autoClose; });
    if (known) return;
    // Once per popup for the controller's life, however often it is shown.
    autoClose->Closed.Subscribe(this, [this] { CheckPopupForResume(); });
    _autoCloseRegisterList.emplace_back(autoClose);
}

void Title::SetGoldNumber(int gold) {
    engine::Text* label = LblGold.Get();
    if (!label) return;
    if (auto* raiser = label->gameObject->GetComponent<UINumberRaiser>()) raiser->Number = gold;
}

void Title::ExpireGoldText(engine::GameObject& copy) {
    if (auto* timer = copy.GetComponent<DestroyAfterSecond>()) timer->SetTime(GoldTextLife);
}

}  // namespace game
