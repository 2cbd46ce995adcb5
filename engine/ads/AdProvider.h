#pragma once

#include "engine/ads/InterstitialAd.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The advertising SDK as the game uses it. On the desktop it is the house-ad
// service; a phone build would put the real SDK behind the same interface.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    // `onComplete` runs on the SDK's thread once the SDK is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) = 0;

    // The provider the game talks to: the one set, or else a house-ad service
    // made on first use. Main thread only.
    static AdProvider& Current();
    // Not owned; must outlive its use. nullptr restores the house-ad service.
    static void SetCurrent(AdProvider* provider);
    // The provider set with SetCurrent; nullptr when none is.
    static AdProvider* Installed();
};

}  // namespace engine
