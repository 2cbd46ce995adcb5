#pragma once

namespace game {

// Every key of the preference store. The field names and the stored strings
// differ in places (the card keys hold "Blades"); the stored string is what
// counts, since it is what existing stores hold. Keys containing "{0}" are
// format keys: the integer goes in with fmt::format(Consts::Key_..., n).
struct Consts {
    static constexpr const char* Key_Gold = "Key_Gold";
    static constexpr const char* Key_Gem = "Key_Gem";
    static constexpr const char* Key_HeroCount = "Key_HeroCount";
    static constexpr const char* Key_MergingHeroFormat = "Key_MergingBladesFormat{0}";
    static constexpr const char* Key_MergingHeroPosXFormat = "Key_MergingBladesPosXFormat{0}";
    static constexpr const char* Key_MergingHeroPosYFormat = "Key_MergingBladesPosYFormat{0}";
    static constexpr const char* Key_CurrentStage = "Key_CurrentStage";
    static constexpr const char* Key_MaxStage_Format = "Key_MaxStage_Format_{0}";
    static constexpr const char* Key_UnitLevelFormat = "Key_UnitLevelFormat{0}";
    static constexpr const char* Key_UnlockedIndex = "Key_UnlockedIndex";
    static constexpr const char* Key_PopulationLevel = "Key_PopulationLevel";
    static constexpr const char* Key_InitialUnitLevel = "Key_InitialUnitLevel";
    static constexpr const char* Key_AutoPlayTimeLeft = "Key_AutoPlayTimeLeft";
    static constexpr const char* Key_FastPlayTimeLeft = "Key_FastPlayTimeLeft";
    static constexpr const char* Key_MusicOn = "Key_MusicOn";
    static constexpr const char* Key_SoundOn = "Key_SoundOn";
    static constexpr const char* Key_WeakThrowOn = "Key_WeakThrowOn";
    static constexpr const char* Key_ZombieHitOn = "Key_ZombieHitOn";
    static constexpr const char* Key_TutorialIndex = "Key_TutorialIndex";
    static constexpr const char* Key_TutorialDone = "Key_TutorialDone";
    static constexpr const char* Key_UpgradeCloseCount = "Key_UpgradeCloseCount";
    // A reward earned and not yet taken, so that the end of the process does
    // not take it with the popup: the hero index of an open unlock reward and
    // the stage of an open gold-teeth reward (-1: none), each with the moment
    // it was earned as a time stamp.
    static constexpr const char* Key_PendingUnlockReward = "Key_PendingUnlockReward";
    static constexpr const char* Key_PendingUnlockRewardTime = "Key_PendingUnlockRewardTime";
    static constexpr const char* Key_PendingGoldTeethReward = "Key_PendingGoldTeethReward";
    static constexpr const char* Key_PendingGoldTeethRewardTime = "Key_PendingGoldTeethRewardTime";
};

}  // namespace game
