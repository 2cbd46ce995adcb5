/*
 * Pairs the saved keys with their value types in one constant table and hands out a view of it.
 */
#include "game/core/SavedKeys.h"

#include "game/core/Consts.h"
#include "game/core/LanguageSetting.h"

namespace game {

std::span<const engine::PrefsCommand::KnownKey> SavedKeys::All() {
    using engine::PrefType;
    // The types must agree with those SavedStateCheck expects, since its start-up check deletes a
    // value stored under another type. A Format entry is a pattern covering a family of keys: with
    // 3 cards saved, that check fills Key_MergingHeroFormat with 0, 1 and 2.
    static constexpr engine::PrefsCommand::KnownKey Keys[] = {
        {Consts::Key_Gold, PrefType::Int},
        {Consts::Key_Gem, PrefType::Int},
        {Consts::Key_HeroCount, PrefType::Int},
        {Consts::Key_MergingHeroFormat, PrefType::Int},
        {Consts::Key_MergingHeroPosXFormat, PrefType::Float},
        {Consts::Key_MergingHeroPosYFormat, PrefType::Float},
        {Consts::Key_CurrentStage, PrefType::Int},
        {Consts::Key_MaxStage_Format, PrefType::Int},
        {Consts::Key_UnitLevelFormat, PrefType::Int},
        {Consts::Key_UnlockedIndex, PrefType::Int},
        {Consts::Key_PopulationLevel, PrefType::Int},
        {Consts::Key_InitialUnitLevel, PrefType::Int},
        {Consts::Key_AutoPlayTimeLeft, PrefType::String},
        {Consts::Key_FastPlayTimeLeft, PrefType::String},
        {Consts::Key_MusicOn, PrefType::Bool},
        {Consts::Key_SoundOn, PrefType::Bool},
        {Consts::Key_WeakThrowOn, PrefType::Bool},
        {Consts::Key_ZombieHitOn, PrefType::Bool},
        {Consts::Key_TutorialIndex, PrefType::Int},
        {Consts::Key_TutorialDone, PrefType::Bool},
        {Consts::Key_UpgradeCloseCount, PrefType::Int},
        {Consts::Key_PendingUnlockReward, PrefType::Int},
        {Consts::Key_PendingUnlockRewardTime, PrefType::String},
        {Consts::Key_PendingGoldTeethReward, PrefType::Int},
        {Consts::Key_PendingGoldTeethRewardTime, PrefType::String},
        {LanguageSetting::Key_Language, PrefType::String},
    };
    // The span only points at the table and takes its length from it; static storage keeps the
    // view valid after the return, where a plain local array would leave it dangling.
    return Keys;
}

}  // namespace game
