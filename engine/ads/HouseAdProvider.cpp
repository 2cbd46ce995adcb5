/*
 * Holds the process-wide choice of ad provider and implements the house-ad one as a thin layer
 * over a HouseAdService. Initialisation is a delayed task posted to that service, and each ad made
 * here shares ownership of it, so the service can outlive the provider that shuts it down.
 */
#include "engine/ads/HouseAdProvider.h"

#include "engine/ads/HouseAdService.h"

namespace engine {

namespace {

AdProvider* g_provider = nullptr;

}  // namespace

AdProvider& AdProvider::Current() {
    if (g_provider) return *g_provider;
    // Built only when a call finds nothing installed, so a program that installs its own provider
    // first does not start this one's worker thread.
    static HouseAdProvider house;
    return house;
}

void AdProvider::SetCurrent(AdProvider* provider) { g_provider = provider; }

AdProvider* AdProvider::Installed() { return g_provider; }

HouseAdProvider::HouseAdProvider() : HouseAdProvider(Options{}) {}

HouseAdProvider::HouseAdProvider(Options options)
    : _service(std::make_shared<HouseAdService>(options.delay, options.fill, options.drive)),
      _owner(_service->NewOwner()) {}

HouseAdProvider::~HouseAdProvider() { _service->Shutdown(); }

void HouseAdProvider::Initialize(std::function<void()> onComplete) {
    _service->Post(_owner, _service->Delay(), [this, done = std::move(onComplete)] {
        // The worker is joined before this provider goes, so `this` outlives the task.
        _initialized.store(true);
        // The flag is already set, so a callback that asks IsInitialized gets true.
        if (done) done();
    });
}

bool HouseAdProvider::IsInitialized() const { return _initialized.load(); }

std::unique_ptr<InterstitialAd> HouseAdProvider::CreateInterstitial(std::string adUnitId) {
    return std::make_unique<HouseInterstitialAd>(_service, std::move(adUnitId));
}

void HouseAdProvider::SetFill(bool fill) { _service->SetFill(fill); }

void HouseAdProvider::Advance(std::chrono::microseconds elapsed) { _service->Advance(elapsed); }

HouseInterstitialAd* HouseAdProvider::ShowingAd() const { return _service->Showing(); }

void HouseAdProvider::SetCardListener(std::function<void(HouseInterstitialAd*)> listener) {
    _service->SetCardListener(std::move(listener));
}

}  // namespace engine
