// Stand-ins for the controller's work that belongs to the stage flow, the
// attack, the upgrade/utility/unlock panels, the menus, the tutorial, the
// widgets and the ad service. Each does the least that keeps the battle
// screen running; the battle and panel work replaces these bodies and moves
// them into their own Title.<Topic>.cpp files.

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace game {

namespace {


engine::GameObject* PopupNamed(const Title& title, const char* name) {
    engine::GameObject* popups =
        title.TheCanvas ? title.TheCanvas->gameObject->Find("Popups") : title.Popups.Get();
    return popups ? popups->Find(name) : nullptr;
}

void SetChildText(engine::GameObject* root, const char* path, const std::string& text) {
    engine::GameObject* obj = root ? root->Find(path) : nullptr;
    if (auto* label = obj ? obj->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

}  // namespace

// ---- Stage and wave (replaced by the stage flow) -------------------------------

void Title::StartNextStage() {
    // Stand-in: shows the stage; the waves come with the spawner.
    if (LblStage) LblStage->SetText(std::to_string(CurrentStage + 1));
}

void Title::GameOver() {
    // Stand-in: stops the battle and shows the popup.
    IsGameOver = true;
    ShowPanel(PopupNamed(*this, "pnlGameOver"));
}

void Title::OnEnemyKilled(Enemy&) {
    // Stand-in: enemies do not exist yet.
}

void Title::OnGetFromGameOver() {
    // Stand-in: pays the plain reward and restarts the battle.
    AddGold(GetGoldTeethReward());
    engine::SceneManager::LoadScene("Title");
}

void Title::OnAdsFromGameOver() {
    // Stand-in: the triple reward through the reward request.
    if (ShowVideo(VideoTypes::GameOver, (CurrentStage + 1) * 300)) HidePanel(PopupNamed(*this, "pnlGameOver"));
}

void Title::OnGetFromGoldTeeth() {
    // Stand-in: pays the plain reward.
    AddGold(GetGoldTeethReward());
    HidePanel(PnlGoldTeeth.Get());
}

void Title::OnAdsFromGoldTeeth() {
    // Stand-in: the triple reward through the reward request.
    if (ShowVideo(VideoTypes::Gold, (CurrentStage + 1) * 300)) HidePanel(PnlGoldTeeth.Get());
}

// ---- Attack and effects (replaced by the battle actors) -------------------------

void Title::Throw(engine::Transform&, int, engine::Transform&) {
    // Stand-in: no projectiles yet.
}

void Title::AddMuzzleEffect(engine::Transform&, float, float, float) {
    // Stand-in: no muzzle flash yet.
}

void Title::AddHitEffect(engine::Transform&) {
    // Stand-in: no hit spark yet.
}

// ---- Panels (replaced by the upgrade, utility and unlock panels) ----------------

void Title::OnOpenUpgradeClick() {
    // Stand-in: opens the panel without filling it.
    ShowPanel(PnlUpgrade.Get());
}

void Title::OnCloseUpgrade() {
    // Stand-in: closes the panel; the close counter comes with the panel.
    HidePanel(PnlUpgrade.Get());
}

void Title::OnUtilClick() {
    // Stand-in: opens the panel without filling it.
    ShowPanel(PopupNamed(*this, "pnlUtil"));
}

void Title::OnCloseUtil() {
    // Stand-in: closes the panel; the close counter and its ad come later.
    HidePanel(PopupNamed(*this, "pnlUtil"));
}

void Title::UpdatePopulation() {
    // Stand-in: the population label, as the utility panel will write it.
    if (LblPopulation) LblPopulation->SetText(fmt::format("인구 {0}/{1}", HeroList.size(), GetCurrentMaxPopulation()));
}

void Title::ShowUnlockReward(int index) {
    // Stand-in: opens the popup with the new picture and its triple amount.
    engine::GameObject* popup = PnlUnlockReward.Get();
    ShowPanel(popup);
    _videoValue = (index + 1) * 3000;
    if (engine::GameObject* icon = popup ? popup->Find("content/imgIcon") : nullptr) {
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = GameManager::GetUnitSprite(index);
    }
    SetChildText(popup, "btnGet/lbl", std::to_string(GetUnlockReward(index)));
    SetChildText(popup, "btnGetAds/lbl", std::to_string(_videoValue));
}

void Title::OnGetForUnlockClick() {
    // Stand-in: pays the plain reward of the index made last.
    AddGold(GetUnlockReward(engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1)));
    HidePanel(PnlUnlockReward.Get());
}

void Title::OnGetAdsForUnlockClick() {
    // Stand-in: the triple reward through the reward request.
    if (ShowVideo(VideoTypes::Gold, _videoValue)) HidePanel(PnlUnlockReward.Get());
}

// ---- Menus, settings and messages (replaced by the interface shell) -------------

// ---- Tutorial (replaced by the tutorial) -----------------------------------------

// ---- Reward requests and widget hooks (replaced by the ad service and widgets) --

}  // namespace game
