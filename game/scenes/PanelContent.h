#pragma once

namespace engine {
class GameObject;
class Template;
class Text;
}  // namespace engine

namespace game {

class Title;

// Builds the contents of the three progression popups under the popup objects
// the battle scene makes ("Popups/pnlUpgrade", "Popups/pnlUtil",
// "Popups/pnlUnlockReward"), with the child names their panels look up, and
// puts each panel's behaviour on its popup, wired to the controller.
// A popup object may arrive bare: a dimmed full-screen backdrop that keeps
// touches off the board is added when it has no image of its own.
//
// The close, arrange and reward buttons are wired here. The upgrade buttons
// of the rows are left unwired: the panel wires each row when it fills the
// list, including the rows it makes later.
class PanelContent {
public:
    PanelContent() = delete;

    // Hero upgrade list: "btnClose", "scrollView"/"Viewport"/"Content" with
    // the row "item (0)" and the closing row "comingSoon"; its UpgradePanel
    // is title.UpgradeScript.
    static void BuildUpgradePanel(engine::GameObject& pnlUpgrade, Title& title);
    // Utility list: "btnClose", "btnArrange", "scrollView"/"Viewport"/"Content"
    // with the rows "itemSummon" and "itemPopulation"; its UtilityPanel is
    // title.UtilityScript and keeps `lblPopulation` (may be null) up to date.
    static void BuildUtilPanel(engine::GameObject& pnlUtil, Title& title, engine::Text* lblPopulation);
    // Unlock reward: "content"/"imgIcon", "btnGet"/"lbl", "btnGetAds"/"lbl",
    // and the countdown (an AutoClose pressing "btnGet") with its label
    // "lblAutoClose"; its UnlockRewardPanel is title.UnlockScript.
    static void BuildUnlockRewardPanel(engine::GameObject& pnlUnlockReward, Title& title);

    // One hero row: "Image", "lblIndex", "lblLevel", "lblAtt", "btnUpgrade"
    // (with "lblPrice", an audio source and a particle burst) and "lblLock".
    // Shows hero index 0 until the list fills it in. Registered as
    // "Prefabs/upgradeRow" (SceneTemplates).
    static const engine::Template& UpgradeRowTemplate();
    // The spark an upgrade button bursts into ("Prefabs/upgradeSpark").
    static const engine::Template& UpgradeSparkTemplate();
};

}  // namespace game
