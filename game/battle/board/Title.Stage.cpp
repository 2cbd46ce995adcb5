// The stage loop of the battle: starting a wave and its labels, the clear,
// the kill pay-out, the enemy list upkeep, the game over and the gold-teeth
// popup with their reward buttons, and the hand-over to "InGame".

#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/battle/StageRules.h"
#include "game/battle/actors/ActorEffects.h"
#include "game/battle/actors/Enemy.h"
#include "game/battle/actors/SpawnEnemy.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/Formulas.h"
#include "game/progression/GoldMath.h"
#include "game/ui/AutoClose.h"
#include "game/ui/UiKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace game {

namespace {

// The game-over and the gold-teeth popup open alike: the battle pauses, the
// countdown runs only while auto play plays unattended, and both buttons
// show this stage's plain and triple reward.
void OpenRewardPopup(Title& title, engine::GameObject& popup) {
    title.ShowPanel(&popup);
    if (auto* autoClose = popup.GetComponent<AutoClose>()) autoClose->RunWhile(title.IsAutoPlayOn());
    const int reward = title.GetGoldTeethReward();
    UiKit::SetLabel(popup, "btnGet/lbl", std::to_string(reward));
    UiKit::SetLabel(popup, "btnAds/lbl", std::to_string(Formulas::TripleReward(reward)));
}

}  // namespace

void Title::StartNextStage() {
    const std::string maxKey = fmt::format(fmt::runtime(Consts::Key_MaxStage_Format), CurrentStageTheme);
    int max = engine::Prefs::GetInt(maxKey, 0);
    // The stored maximum only grows: a reset lowers the stage, not the record.
    if (max < CurrentStage) {
        engine::Prefs::SetInt(maxKey, CurrentStage);
        max = CurrentStage;
    }

    if (SpawnEnemy* spawner = SpawningPool.Get()) spawner->RefillEnemiesToSpawn(CurrentStage);

    if (engine::Text* label = LblStage.Get()) {
        label->SetTranslated("제 {0}막", StageRules::Shown(CurrentStage));
        // The stage banner: big, then settling to its size a second later.
        engine::Transform& tf = *label->transform;
        // A quick clear starts a new banner; the old one must not fight it.
        engine::Tween::KillAll(label->gameObject);
        tf.localScale = {3.0f, 3.0f, 3.0f};
        engine::Tween::Scale(tf, 1.0f, 0.5f).SetDelay(1.0f);
    }
    if (engine::Text* label = LblStageMaximum.Get()) label->SetTranslated("넘어야 할 산 제{0}막", StageRules::Shown(max));
}

void Title::NoSmallEnemiesLeft() {
    engine::Log::Info("stage {0} cleared", StageRules::Shown(CurrentStage));
    ++CurrentStage;
    // Saved at once, so a restart resumes at the new stage.
    engine::Prefs::SetInt(Consts::Key_CurrentStage, CurrentStage);
    StartNextStage();
}

void Title::OnEnemyKilled(Enemy& enemy) {
    if (auto it = std::find(EnemyList.begin(), EnemyList.end(), enemy.gameObject); it != EnemyList.end()) {
        EnemyList.erase(it);
    }

    engine::GameObject* coin = nullptr;
    if (ObjectPooler* pool = Pool.Get(); pool && GoldTemplate) coin = pool->GetPooledObject(GoldTemplate, *enemy.transform, 2.0f);
    if (coin) {
        engine::Transform* tf = &coin->transform;
        engine::Tween::To([tf] { return tf->Position().y; },
                          [tf](float y) {
                              engine::Vec3 p = tf->Position();
                              p.y = y;
                              tf->SetPosition(p);
                          },
                          tf->Position().y + 0.2f, 1.5f, coin)
            .SetEase(engine::Ease::OutBack);
        ActorEffects::PlayPop(*coin);
        const engine::Vec3 p = tf->Position();
        tf->SetPosition({p.x, p.y, -12.0f});
    }

    // The kill writes the currency directly: no flying text, no log line.
    DataManager* store = DataManager::Instance();
    store->SetGold(GoldMath::Add(store->Gold(), enemy.RewardGold));

    if (coin) {
        const float s = enemy.EnemyType == EnemyTypes::Boss ? 4.0f : 1.0f;
        coin->transform.localScale = {s, s, s};
    }
    if (enemy.EnemyType == EnemyTypes::GoldTeeth) ShowGoldTeeth();
}

void Title::FlushEnemyList() {
    // An enemy destroyed this frame is already gone for the battle.
    std::erase_if(EnemyList, [](const engine::Handle<engine::GameObject>& entry) {
        return !entry;
    });
}

void Title::GameOver() {
    IsGameOver = true;
    engine::Log::Info("game over at stage {0}", StageRules::Shown(CurrentStage));
    engine::GameObject* root = FindPopups();
    engine::GameObject* popup = root ? root->Find("pnlGameOver") : nullptr;
    if (popup) OpenRewardPopup(*this, *popup);
}

void Title::OnGetFromGameOver() {
    AddGold(GetGoldTeethReward());
    // The reload replaces the popup with the whole scene and restarts the
    // lost stage from the store.
    engine::SceneManager::LoadScene("Title");
}

void Title::OnAdsFromGameOver() {
    if (ShowVideo(VideoTypes::GameOver, Formulas::TripleReward(GetGoldTeethReward()))) {
        engine::GameObject* root = FindPopups();
        HidePanel(root ? root->Find("pnlGameOver") : nullptr);
    }
}

void Title::ShowGoldTeeth() {
    if (engine::GameObject* popup = PnlGoldTeeth.Get()) OpenRewardPopup(*this, *popup);
    KeepReward(Consts::Key_PendingGoldTeethReward, Consts::Key_PendingGoldTeethRewardTime, CurrentStage);
}

void Title::OnGetFromGoldTeeth() {
    AddGold(GetGoldTeethReward());
    SettleReward(Consts::Key_PendingGoldTeethReward, Consts::Key_PendingGoldTeethRewardTime);
    HidePanel(PnlGoldTeeth.Get());
}

void Title::OnAdsFromGoldTeeth() {
    if (ShowVideoSettling(Formulas::TripleReward(GetGoldTeethReward()), Consts::Key_PendingGoldTeethReward,
                          Consts::Key_PendingGoldTeethRewardTime)) {
        HidePanel(PnlGoldTeeth.Get());
    }
}

void Title::OnStartClick() {
    GameManager* manager = GameManager::Instance();
    // The stage the next battle plays, read as the battle's start reads it:
    // a fresh store is stage 0 on both screens, not 0 in the battle and 1
    // on the hand-over.
    const int s = StageRules::Saved();
    manager->Stage = s;
    manager->IsFromTitle = true;
    manager->IsBoss = StageRules::IsBoss(s);
    engine::SceneManager::LoadScene("InGame");
}

}  // namespace game
