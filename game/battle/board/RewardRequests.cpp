// Reward requests: recorded here, paid by the next frame's poll through the
// ad service's flag. No advertisement is shown for them.
//
// Rewards earned and not yet taken. A reward popup lives only in the scene,
// so the reward it offers is also kept in the store from the moment it opens
// until the frame that pays it: a process killed or closed in between finds
// it there at the next start and opens the same popup again, and a reward
// paid is settled in the pay-out's own commit, so it is never paid twice.

#include "game/battle/board/RewardRequests.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdmobManager.h"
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

void RewardRequests::KeepReward(const char* key, const char* timeKey, int value) {
    // The same reward opened again (at the next start) keeps the moment it
    // was first earned.
    if (engine::Prefs::GetInt(key, NoReward) == value && !engine::Prefs::PeekString(timeKey, "").empty()) return;
    engine::Prefs::SetInt(key, value);
    TimeManager::SaveTime(TimeManager::Now(), timeKey);
}

void RewardRequests::SettleReward(const char* key, const char* timeKey) {
    // Emptied rather than deleted: the store's keys only ever grow.
    if (engine::Prefs::GetInt(key, NoReward) != NoReward) engine::Prefs::SetInt(key, NoReward);
    if (!engine::Prefs::PeekString(timeKey, "").empty()) engine::Prefs::SetString(timeKey, "");
}

bool RewardRequests::ShowVideoSettling(int value, const char* key, const char* timeKey) {
    const bool requested = ShowVideo(VideoTypes::Gold, value);
    _videoSettlesKey = key;
    _videoSettlesTimeKey = timeKey;
    return requested;
}

void RewardRequests::RestoreRewards() {
    RewardHost* host = TheHost();
    if (!host) return;
    const int stage = engine::Prefs::GetInt(Consts::Key_PendingGoldTeethReward, NoReward);
    if (stage != NoReward) {
        engine::Log::Info("gold teeth reward of stage {0} earned at {1} not taken: shown again", stage + 1,
                          EarnedAt(Consts::Key_PendingGoldTeethRewardTime));
        host->ShowGoldTeeth();
    }
    const int index = engine::Prefs::GetInt(Consts::Key_PendingUnlockReward, NoReward);
    if (index != NoReward) {
        engine::Log::Info("unlock reward of index {0} earned at {1} not taken: shown again", index,
                          EarnedAt(Consts::Key_PendingUnlockRewardTime));
        host->ShowUnlockReward(index);
    }
}

bool RewardRequests::ShowVideo(VideoTypes vt, int value) {
    _videoType = vt;
    _videoValue = value;
    // A later request replaces an earlier one, and what it would settle.
    _videoSettlesKey = _videoSettlesTimeKey = nullptr;
    SetVideoDone();
    return true;
}

bool RewardRequests::PollVideo() {
    if (!TakeVideoDone()) return false;
    // Settled in the frame of the pay-out, so one commit holds both.
    if (_videoSettlesKey) SettleReward(_videoSettlesKey, _videoSettlesTimeKey);
    _videoSettlesKey = _videoSettlesTimeKey = nullptr;
    RewardHost* host = TheHost();
    if (_videoType == VideoTypes::Gold) {
        if (host) host->AddGold(_videoValue);
    } else if (_videoType == VideoTypes::Auto) {
        TimeManager::AddTime(Consts::Key_AutoPlayTimeLeft, _videoValue);
    } else if (_videoType == VideoTypes::GameOver) {
        if (host) host->AddGold(_videoValue);
        engine::SceneManager::LoadScene("Title");
        return true;
    }
    return false;
}

bool RewardRequests::TakeVideoDone() { return AdmobManager::Instance()->IsVideoDone.exchange(false); }

void RewardRequests::SetVideoDone() { AdmobManager::Instance()->IsVideoDone.store(true); }

}  // namespace game
