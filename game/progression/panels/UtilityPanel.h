#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ui/PanelHostHandle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The utility panel, on its popup "pnlUtil": the population and summon level
// upgrades, the battle screen's population label, and the closing that
// counts towards the interstitial advertisement.
class UtilityPanel final : public engine::Behaviour {
public:
    PanelHostHandle Host;
    // "인구 {0}/{1}" at the top of the battle screen.
    engine::Handle<engine::Text> LblPopulation;

    void OnUtilClick();
    void OnCloseUtil();
    // Refreshes both rows of the panel and the population label.
    void UpdateUtility();
    void UpdatePopulation();
    // `obj` is the pressed button, carrying its sound and burst.
    void OnUpgradePopulationClick(engine::GameObject* obj);
    void OnUpgradeSummonClick(engine::GameObject* obj);

private:
    int _summonUpgradeMaxLevel = 30;
};

}  // namespace game
