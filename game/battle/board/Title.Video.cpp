// Reward requests: recorded here, paid by the next frame's poll through the
// ad service's flag. No advertisement is shown for them.

#include "game/battle/board/Title.h"

#include "game/ads/AdmobManager.h"
#include "game/ads/VideoTypes.h"

namespace game {

bool Title::ShowVideo(VideoTypes vt, int value) {
    _videoType = vt;
    _videoValue = value;
    // A later request replaces an earlier one, and what it would settle.
    _videoSettlesKey = _videoSettlesTimeKey = nullptr;
    SetVideoDone();
    return true;
}

bool Title::TakeVideoDone() { return AdmobManager::Instance()->IsVideoDone.exchange(false); }

void Title::SetVideoDone() { AdmobManager::Instance()->IsVideoDone.store(true); }

// The ad service outlives the scene; each battle hands it itself for the log.
void Title::TouchAdService() { AdmobManager::Instance()->TitleScript = this; }

void Title::FollowAdPause() {
    AdmobManager* ads = AdmobManager::Instance();
    const bool showing = ads && ads->IsAdShowing();
    if (showing && !_pausedForAd) {
        _pausedForAd = true;
        Paused = true;
    } else if (!showing && _pausedForAd) {
        _pausedForAd = false;
        CheckPopupForResume();
    }
}

}  // namespace game
