#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ads/VideoTypes.h"
#include "game/battle/board/RewardHost.h"

namespace game {

// The reward requests and the rewards earned and not yet taken. A request
// is recorded here and paid by the next frame's poll through the ad
// service's flag; no advertisement is shown for it. A behaviour on the
// controller's object; the controller's update runs the poll.
class RewardRequests final : public engine::Behaviour {
public:
    // The controller; read as null once it is gone.
    engine::Handle<engine::Behaviour> Host;

    bool ShowVideo(VideoTypes vt, int value);
    // A reward request that settles a kept reward when the poll pays it.
    bool ShowVideoSettling(int value, const char* key, const char* timeKey);
    // True when the reward request was paid with a scene reload, so the rest
    // of this frame's update must not run.
    bool PollVideo();

    // A reward popup's reward is kept in the store from the moment it opens
    // until the frame it is paid, so a process that ends in between brings
    // the popup back at the next start instead of losing it.
    static void KeepReward(const char* key, const char* timeKey, int value);
    static void SettleReward(const char* key, const char* timeKey);
    void RestoreRewards();

private:
    RewardHost* TheHost() const { return dynamic_cast<RewardHost*>(Host.Get()); }
    static bool TakeVideoDone();
    static void SetVideoDone();

    VideoTypes _videoType{};
    int _videoValue = 0;
    // The kept reward the waiting request pays for (null: none).
    const char* _videoSettlesKey = nullptr;
    const char* _videoSettlesTimeKey = nullptr;
};

}  // namespace game
