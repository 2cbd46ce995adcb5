// The utility panel: the population and summon level upgrades, the
// population label of the battle screen, and the closing that counts towards
// the interstitial advertisement.

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/core/Consts.h"
#include "game/progression/GoldMath.h"
#include "game/ui/UiKit.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace game {

namespace {

// Past this many closings of the two panels the next closing of this panel
// shows the interstitial.
constexpr int CloseCountForAd = 3;

engine::GameObject* UtilPanel(const Title& title) {
    engine::GameObject* popups = title.FindPopups();
    return popups ? popups->Find("pnlUtil") : nullptr;
}

// A row's button hands its own object (with its sound and burst) to the
// purchase. The scene's rows arrive unwired; the first fill wires them.
void WireRow(Title& title, engine::GameObject& row, void (Title::*purchase)(engine::GameObject*)) {
    engine::GameObject* btn = row.Find("btnUpgrade");
    auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
    if (!button || button->onClick.Count() > 0) return;
    engine::Handle<Title> owner = &title;
    engine::Handle<engine::GameObject> target = btn;
    button->onClick.Subscribe(&title, [owner, target, purchase] {
        if (Title* t = owner.Get()) (t->*purchase)(target.Get());
    });
}

}  // namespace

void Title::OnUtilClick() {
    ShowPanel(UtilPanel(*this));
    UpdateUtility();
}

void Title::UpdateUtility() {
    engine::GameObject* panel = UtilPanel(*this);
    engine::GameObject* list = panel ? panel->Find("scrollView/Viewport/Content") : nullptr;
    if (list) {
        if (engine::GameObject* row = list->Find("itemSummon")) {
            WireRow(*this, *row, &Title::OnUpgradeSummonClick);
            const int s = engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0);
            UiKit::SetLabel(*row, "lblLevel", fmt::format("{0} 단계", static_cast<int64_t>(s) + 1));
            UiKit::SetLabel(
                *row, "lblDescription",
                fmt::format("\"{0}\" 가능성 {1}할", GetUnitName(GetSummonPossibleUnit()), GetSummonPossiblity()));
            UiKit::SetLabel(*row, "btnUpgrade/lblPrice", std::to_string(GetSummonUpgradePrice(s)));
        }
        if (engine::GameObject* row = list->Find("itemPopulation")) {
            WireRow(*this, *row, &Title::OnUpgradePopulationClick);
            const int p = engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0);
            UiKit::SetLabel(*row, "lblLevel", fmt::format("{0} 단계", static_cast<int64_t>(p) + 1));
            UiKit::SetLabel(*row, "lblDescription",
                            fmt::format("다음 수용 가능 인원 {0}명", static_cast<int64_t>(GetCurrentMaxPopulation()) + 1));
            UiKit::SetLabel(*row, "btnUpgrade/lblPrice", std::to_string(GetPopuplationUpgradePrice(p)));
        }
    }
    UpdatePopulation();
}

void Title::UpdatePopulation() {
    if (LblPopulation) LblPopulation->SetText(fmt::format("인구 {0}/{1}", HeroList.size(), GetCurrentMaxPopulation()));
}

void Title::OnUpgradePopulationClick(engine::GameObject* obj) {
    const int p = engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0);
    if (!BuyLevel(Consts::Key_PopulationLevel, p, GetPopuplationUpgradePrice(p))) return;
    UpdateUtility();
    PlayUpgradeEffect(obj);
}

void Title::OnUpgradeSummonClick(engine::GameObject* obj) {
    const int s = engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0);
    // Checked before the gold, so the reason shows whatever the purse holds.
    if (s >= _summonUpgradeMaxLevel) {
        ShowMessage("아직은 더 이상 올릴 수 없네.");
        return;
    }
    if (!BuyLevel(Consts::Key_InitialUnitLevel, s, GetSummonUpgradePrice(s))) return;
    UpdateUtility();
    PlayUpgradeEffect(obj);
}

int Title::CountPanelClose() {
    const int count = GoldMath::Add(engine::Prefs::GetInt(Consts::Key_UpgradeCloseCount, 0), 1);
    engine::Prefs::SetInt(Consts::Key_UpgradeCloseCount, count);
    return count;
}

void Title::OnCloseUtil() {
    HidePanel(UtilPanel(*this));
    if (CountPanelClose() > CloseCountForAd) {
        // Reset even when no advertisement is ready to show.
        engine::Prefs::SetInt(Consts::Key_UpgradeCloseCount, 0);
        AdmobManager::Instance()->ShowInterstitial();
    }
}

}  // namespace game
