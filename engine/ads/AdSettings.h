#pragma once

#include <string>

namespace engine {

// How the program is set up to ask for ads. The interstitial unit id comes
// from the command line (--ad-unit); without one it is the ad network's public
// test unit, which only ever serves test ads, so an unconfigured build can
// never earn or be charged for real impressions.
class AdSettings {
public:
    AdSettings() = delete;

    static constexpr const char* TestInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";

    static const std::string& InterstitialUnitId() { return _interstitialUnitId; }
    static void SetInterstitialUnitId(std::string id) { _interstitialUnitId = std::move(id); }

private:
    static inline std::string _interstitialUnitId = TestInterstitialUnitId;
};

}  // namespace engine
