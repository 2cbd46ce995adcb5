#pragma once

#include "engine/ads/AdEvent.h"

#include <string>

namespace engine {

// A full-screen advertisement, in the shape of a mobile ad SDK's interstitial:
// load it, wait for OnAdLoaded, show it once. The events arrive on the SDK's
// own thread, never the main thread: listeners hand their news over to the
// main thread themselves and touch no scene object.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    AdEvent<> OnAdLoaded;
    AdEvent<std::string> OnAdFailedToLoad;  // the SDK's message
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    // Starts loading; ends in OnAdLoaded or OnAdFailedToLoad.
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad (otherwise does nothing); OnAdOpening, later OnAdClosed.
    virtual void Show() = 0;
    // Releases the ad: no event is raised after this returns.
    virtual void Destroy() = 0;
};

}  // namespace engine
