/*
 * Sells population and summon levels from two rows, each tied to a level kept in the preferences.
 * Opening the panel fills the rows and wires their buttons; a press rereads the stored level, buys
 * through LevelPurchase and, on success, refills everything before playing the effect. Nothing is
 * cached here, so labels and prices follow the stored levels at each refresh. Closing adds to a
 * count shared with the upgrade panel, and only here is that count compared with the limit.
 */
#include "game/progression/panels/UtilityPanel.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Consts.h"
#include "game/progression/Formulas.h"
#include "game/progression/panels/LevelPurchase.h"
#include "game/progression/panels/UpgradePanel.h"
#include "game/ui/UiKit.h"


#include <cstdint>
#include <string>

namespace game {

namespace {

// Past this many closings of the two panels the next closing of this panel
// shows the interstitial.
constexpr int CloseCountForAd = 3;

// A row's button hands its own object (with its sound and burst) to the
// purchase. The scene's rows arrive unwired; the first fill wires them.
void WireRow(UtilityPanel& panel, engine::GameObject& row, void (UtilityPanel::*purchase)(engine::GameObject*)) {
    engine::GameObject* btn = row.Find("btnUpgrade");
    auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
    // UpdateUtility comes through here on every opening and purchase, so a button that already has
    // a listener is left alone; a second one would buy two levels per press.
    if (!button || button->onClick.Count() > 0) return;
    engine::Handle<UtilityPanel> owner = &panel;
    engine::Handle<engine::GameObject> target = btn;
    button->onClick.Subscribe(&panel, [owner, target, purchase] {
        if (UtilityPanel* p = owner.Get()) (p->*purchase)(target.Get());
    });
}

int MaxPopulation() { return Formulas::MaxPopulation(engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0)); }

}  // namespace

void UtilityPanel::OnUtilClick() {
    if (PanelHost* host = Host.Get()) host->ShowPanel(gameObject);
    UpdateUtility();
}

void UtilityPanel::UpdateUtility() {
    if (engine::GameObject* list = gameObject->Find("scrollView/Viewport/Content")) {
        if (engine::GameObject* row = list->Find("itemSummon")) {
            WireRow(*this, *row, &UtilityPanel::OnUpgradeSummonClick);
            const int s = engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0);
            // Stored levels start at 0 but are shown from 1. Widening before the addition keeps
            // the largest int from overflowing.
            UiKit::SetLabel(*row, "lblLevel", engine::Message("{0} 단계", static_cast<int64_t>(s) + 1));
            UiKit::SetLabel(*row, "lblDescription",
                            engine::Message("\"{0}\" 가능성 {1}할",
                                            engine::Message(Formulas::UnitName(Formulas::SummonPossibleUnit(s))),
                                            Formulas::SummonPossibility(s)));
            UiKit::SetLabel(*row, "btnUpgrade/lblPrice", std::to_string(Formulas::SummonUpgradePrice(s)));
        }
        if (engine::GameObject* row = list->Find("itemPopulation")) {
            WireRow(*this, *row, &UtilityPanel::OnUpgradePopulationClick);
            const int p = engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0);
            UiKit::SetLabel(*row, "lblLevel", engine::Message("{0} 단계", static_cast<int64_t>(p) + 1));
            // Describes what the next purchase brings: a current maximum of 10 reads as 11.
            UiKit::SetLabel(*row, "lblDescription",
                            engine::Message("다음 수용 가능 인원 {0}명", static_cast<int64_t>(MaxPopulation()) + 1));
            UiKit::SetLabel(*row, "btnUpgrade/lblPrice", std::to_string(Formulas::PopulationUpgradePrice(p)));
        }
    }
    // Outside the list lookup, so the population label is refreshed even when the rows are not
    // found.
    UpdatePopulation();
}

void UtilityPanel::UpdatePopulation() {
    const PanelHost* host = Host.Get();
    if (LblPopulation && host) LblPopulation->SetTranslated("인구 {0}/{1}", host->BoardCount(), MaxPopulation());
}

void UtilityPanel::OnUpgradePopulationClick(engine::GameObject* obj) {
    const int p = engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0);
    if (!LevelPurchase::BuyLevel(Consts::Key_PopulationLevel, p, Formulas::PopulationUpgradePrice(p))) {
        if (PanelHost* host = Host.Get()) host->PlayRefusal();
        return;
    }
    UpdateUtility();
    UpgradePanel::PlayUpgradeEffect(obj);
}

// The limit is tested on the stored level before buying: at 29 a purchase still goes through and
// stores 30, and from 30 on the press only shows the message.
void UtilityPanel::OnUpgradeSummonClick(engine::GameObject* obj) {
    const int s = engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0);
    PanelHost* host = Host.Get();
    // Checked before the gold, so the reason shows whatever the purse holds.
    if (s >= _summonUpgradeMaxLevel) {
        if (host) host->ShowMessage(engine::Message("아직은 더 이상 올릴 수 없네."));
        return;
    }
    if (!LevelPurchase::BuyLevel(Consts::Key_InitialUnitLevel, s, Formulas::SummonUpgradePrice(s))) {
        if (host) host->PlayRefusal();
        return;
    }
    // Refilled after the purchase, so the row shows the new level and the price of the one after
    // it.
    UpdateUtility();
    UpgradePanel::PlayUpgradeEffect(obj);
}

void UtilityPanel::OnCloseUtil() {
    PanelHost* host = Host.Get();
    if (host) host->HidePanel(gameObject);
    // The count includes the closing under way, so with a limit of 3 the fourth one gets here.
    // Three closings of the upgrade panel are enough for the first closing of this one to show it.
    if (LevelPurchase::CountPanelClose() > CloseCountForAd) {
        // Reset even when no advertisement is ready to show.
        engine::Prefs::SetInt(Consts::Key_UpgradeCloseCount, 0);
        if (host) host->ShowInterstitial();
    }
}

}  // namespace game
