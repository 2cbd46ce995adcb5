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




// ---- Menus, settings and messages (replaced by the interface shell) -------------

// ---- Tutorial (replaced by the tutorial) -----------------------------------------

// ---- Reward requests and widget hooks (replaced by the ad service and widgets) --

}  // namespace game
