#pragma once

#include "engine/core/Behaviour.h"
#include "game/ui/PanelHostHandle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The hero upgrade panel, on its popup "pnlUpgrade": one row per hero index
// with its grade, attack, price and lock, and the purchase of one level per
// press.
class UpgradePanel final : public engine::Behaviour {
public:
    PanelHostHandle Host;
    // One row for each hero index.
    int RowCount = 0;

    // The menu button: opens and fills the panel.
    void OnOpenUpgradeClick();
    // Fills or refreshes every row of the list.
    void UpdateUpgrade();
    // A row's upgrade button; `lbl` is that row's "lblIndex" label.
    void OnUpgradeUnit(engine::Text* lbl);
    void OnCloseUpgrade();
    // The purchase sound and burst on an upgrade button.
    static void PlayUpgradeEffect(engine::GameObject* obj);
};

}  // namespace game
