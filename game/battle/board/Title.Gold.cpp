/*
 * Pays gold into the DataManager's purse with a flying text as feedback, and answers the screen's
 * questions about prices, levels and rewards. The figures come from Formulas, fed by the caller's
 * arguments, the stored preferences or CurrentStage. Nothing here checks or deducts a price.
 */
#include "game/battle/board/Title.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/progression/Formulas.h"
#include "game/progression/GoldMath.h"

#include <string>

namespace game {

void Title::AddGold(int gold) {
    engine::Log::Info("add gold");
    DataManager* store = DataManager::Instance();
    // Saturating, so a large grant can never wrap the purse round to a debt.
    store->SetGold(GoldMath::Add(store->Gold(), gold));
    // Comes after the purse is updated, so the gold is paid even if no text can be shown.
    CreateGoldToText();
}

void Title::OnGoldChanged() { SetGoldNumber(DataManager::Instance()->Gold()); }

void Title::CreateGoldToText() {
    if (!GoldToTextTemplate || !TheCanvas) return;
    engine::GameObject* copy = engine::Instantiate(*GoldToTextTemplate, TheCanvas->transform);
    engine::Transform& tf = copy->transform;
    // Without a gold label the target is the copy's own starting position, so the text drops and
    // then returns there.
    const engine::Vec3 labelPos = LblGold ? LblGold->transform->Position() : tf.Position();
    // The steps run in turn: one second down by 50 local units, then half a second to the label,
    // 1.5 seconds in all.
    engine::Sequence::Create()
        .Append(engine::Tween::LocalMoveY(tf, tf.localPosition.y - 50.0f, 1.0f))
        .Append(engine::Tween::Move(tf, labelPos, 0.5f).SetEase(engine::Ease::OutSine));
    ExpireGoldText(*copy);
    if (engine::Prefs::GetBool(Consts::Key_SoundOn, true)) {
        if (auto* source = copy->GetComponent<engine::AudioSource>()) source->Play();
    }
}

int Title::GetLevel(int index) { return HeroKind(index).Level(); }

int Title::GetAtt(int index, int level) { return Formulas::Att(index, level); }

int Title::GetUpgradePrice(int index, int level) { return Formulas::UpgradePrice(index, level); }

int Title::GetPopuplationUpgradePrice(int level) { return Formulas::PopulationUpgradePrice(level); }

int Title::GetSummonUpgradePrice(int level) { return Formulas::SummonUpgradePrice(level); }

int Title::GetCurrentMaxPopulation() {
    // A store without a population level counts as level 0.
    return Formulas::MaxPopulation(engine::Prefs::GetInt(Consts::Key_PopulationLevel, 0));
}

// Follows CurrentStage at the moment of the call, so the amount can change once the stage
// advances.
int Title::GetGoldTeethReward() { return Formulas::GoldTeethReward(CurrentStage); }

int Title::GetUnlockReward(int index) { return Formulas::UnlockReward(index); }

std::string Title::GetUnitName(int index) { return Formulas::UnitName(index); }

}  // namespace game
