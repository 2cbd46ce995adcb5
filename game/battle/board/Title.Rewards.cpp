// Rewards earned and not yet taken. A reward popup lives only in the scene,
// so the reward it offers is also kept in the store from the moment it opens
// until the frame that pays it: a process killed or closed in between finds
// it there at the next start and opens the same popup again, and a reward
// paid is settled in the pay-out's own commit, so it is never paid twice.

#include "game/battle/board/Title.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/VideoTypes.h"
#include "game/core/Consts.h"
#include "game/core/TimeManager.h"

namespace game {

namespace {

constexpr int NoReward = -1;

std::string EarnedAt(const char* timeKey) {
    if (engine::Prefs::PeekString(timeKey, "").empty()) return "an unknown moment";
    return TimeManager::FormatTime(TimeManager::LoadTime(timeKey));
}

}  // namespace

void Title::KeepReward(const char* key, const char* timeKey, int value) {
    // The same reward opened again (at the next start) keeps the moment it
    // was first earned.
    if (engine::Prefs::GetInt(key, NoReward) == value && !engine::Prefs::PeekString(timeKey, "").empty()) return;
    engine::Prefs::SetInt(key, value);
    TimeManager::SaveTime(TimeManager::Now(), timeKey);
}

void Title::SettleReward(const char* key, const char* timeKey) {
    // Emptied rather than deleted: the store's keys only ever grow.
    if (engine::Prefs::GetInt(key, NoReward) != NoReward) engine::Prefs::SetInt(key, NoReward);
    if (!engine::Prefs::PeekString(timeKey, "").empty()) engine::Prefs::SetString(timeKey, "");
}

bool Title::ShowVideoSettling(int value, const char* key, const char* timeKey) {
    const bool requested = ShowVideo(VideoTypes::Gold, value);
    _videoSettlesKey = key;
    _videoSettlesTimeKey = timeKey;
    return requested;
}

void Title::RestoreRewards() {
    const int stage = engine::Prefs::GetInt(Consts::Key_PendingGoldTeethReward, NoReward);
    if (stage != NoReward) {
        engine::Log::Info("gold teeth reward of stage {0} earned at {1} not taken: shown again", stage + 1,
                          EarnedAt(Consts::Key_PendingGoldTeethRewardTime));
        ShowGoldTeeth();
    }
    const int index = engine::Prefs::GetInt(Consts::Key_PendingUnlockReward, NoReward);
    if (index != NoReward) {
        engine::Log::Info("unlock reward of index {0} earned at {1} not taken: shown again", index,
                          EarnedAt(Consts::Key_PendingUnlockRewardTime));
        ShowUnlockReward(index);
    }
}

}  // namespace game
