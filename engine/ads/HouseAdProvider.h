#pragma once

#include "engine/ads/AdProvider.h"
#include "engine/ads/HouseAdService.h"
#include "engine/ads/HouseInterstitialAd.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A local stand-in for the advertising SDK: it initialises and loads after a
// short delay. In the windowed desktop game it raises every event on its own
// worker thread after a real-time delay, as the real SDK does, so the game's
// thread hand-off is exercised there. Driven by the main loop instead, it
// raises them from Advance, counting the delay in the frame time it is given:
// the browser build has no threads, and a headless run repeats exactly.
// Its ads are house advertisements shown as a full-screen card.
class HouseAdProvider final : public AdProvider {
public:
    using Drive = HouseAdService::Drive;
    struct Options {
        std::chrono::milliseconds delay{500};  // initialisation and each load
        bool fill = true;                      // false: every load fails with "No fill"
        Drive drive = Drive::Thread;
    };

    HouseAdProvider();
    explicit HouseAdProvider(Options options);
    // Joins the worker; ads still alive raise nothing more.
    ~HouseAdProvider() override;
    HouseAdProvider(const HouseAdProvider&) = delete;
    HouseAdProvider& operator=(const HouseAdProvider&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) override;
    bool IsInitialized() const;

    void SetFill(bool fill);
    // Drive::MainLoop: lets this much time pass and raises what falls due.
    void Advance(std::chrono::microseconds elapsed);
    // The ad whose card is on screen, for the layer that draws it; nullptr when none.
    HouseInterstitialAd* ShowingAd() const;
    // Runs on the thread that shows or closes an ad, with the ad now on screen or nullptr.
    void SetCardListener(std::function<void(HouseInterstitialAd*)> listener);

private:
    std::shared_ptr<HouseAdService> _service;
    uint64_t _owner;
    std::atomic<bool> _initialized{false};
};

}  // namespace engine
