#pragma once

#include "engine/ads/InterstitialAd.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

class HouseAdService;

// An interstitial of the house-ad service. Loads complete on the service's
// worker after its delay; an empty or malformed unit id, or a service told to
// have no fill, fails with a message. Showing puts up a full-screen
// advertisement card: the game draws it while IsShowing() and wires its
// close button to Close().
class HouseInterstitialAd final : public InterstitialAd {
public:
    HouseInterstitialAd(std::shared_ptr<HouseAdService> service, std::string adUnitId);
    ~HouseInterstitialAd() override;
    HouseInterstitialAd(const HouseInterstitialAd&) = delete;
    HouseInterstitialAd& operator=(const HouseInterstitialAd&) = delete;

    // Unit ids look like "ca-app-pub-<digits>/<digits>"; returns why an id is
    // unusable, or an empty string.
    static std::string UnitIdProblem(std::string_view adUnitId);

    void LoadAd() override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;

    bool IsLoading() const;
    bool IsShowing() const;
    // The card's close button: takes the card down and raises OnAdClosed.
    void Close();
    // The player follows the advertisement: raises OnAdLeavingApplication.
    void Click();

    const std::string& AdUnitId() const { return _adUnitId; }

private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Destroyed };

    void FinishLoad();

    std::shared_ptr<HouseAdService> _service;
    const std::string _adUnitId;
    const uint64_t _owner;
    mutable std::mutex _mutex;
    State _state = State::Idle;
};

}  // namespace engine
