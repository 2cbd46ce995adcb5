/*
 * Drives an interstitial through a small state machine kept under a mutex. Loading, showing and
 * closing change the state first, release the mutex, then post work to the shared service under
 * this ad's owner number, which is what Destroy cancels by. Events are raised from that posted
 * work with the mutex free, so a listener can query the ad or start another load from inside its
 * callback. Closing leads back to Idle, from where the ad can load again, while Destroyed is
 * final.
 */
#include "engine/ads/HouseInterstitialAd.h"

#include "engine/ads/HouseAdService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// _owner comes from the member _service, because the parameter has already been moved from; this
// relies on the header declaring _service first. The service must not be null.
HouseInterstitialAd::HouseInterstitialAd(std::shared_ptr<HouseAdService> service, std::string adUnitId)
    : _service(std::move(service)), _adUnitId(std::move(adUnitId)), _owner(_service->NewOwner()) {}

HouseInterstitialAd::~HouseInterstitialAd() { Destroy(); }

std::string HouseInterstitialAd::UnitIdProblem(std::string_view adUnitId) {
    if (adUnitId.empty()) return "Ad unit id is empty";
    constexpr std::string_view prefix = "ca-app-pub-";
    const size_t slash = adUnitId.find('/');
    // For "ca-app-pub-12/34" the prefix is 11 characters and the slash sits at 13, so "12" and
    // "34" are tested. A second slash fails the digit test.
    if (!adUnitId.starts_with(prefix) || slash == std::string_view::npos ||
        !AllDigits(adUnitId.substr(prefix.size(), slash - prefix.size())) || !AllDigits(adUnitId.substr(slash + 1))) {
        return fmt::format("Invalid ad unit id '{}'", adUnitId);
    }
    return {};
}

void HouseInterstitialAd::LoadAd() {
    {
        std::lock_guard lock(_mutex);
        // Idle, Loaded and Failed may start a load, so a failed ad can be retried and a loaded one
        // stops being loaded until the new load ends.
        if (_state == State::Loading || _state == State::Showing || _state == State::Destroyed) return;
        _state = State::Loading;
    }
    _service->Post(_owner, _service->Delay(), [this] { FinishLoad(); });
}

void HouseInterstitialAd::FinishLoad() {
    std::string problem = UnitIdProblem(_adUnitId);
    if (problem.empty() && !_service->Fills()) problem = "No fill";
    {
        std::lock_guard lock(_mutex);
        // Destroy may have changed the state while this task waited; the result is then dropped
        // without an event.
        if (_state != State::Loading) return;
        _state = problem.empty() ? State::Loaded : State::Failed;
    }
    // Last: a listener may destroy this ad.
    if (problem.empty()) {
        OnAdLoaded.Invoke();
    } else {
        OnAdFailedToLoad.Invoke(problem);
    }
}

bool HouseInterstitialAd::IsLoaded() const {
    std::lock_guard lock(_mutex);
    return _state == State::Loaded;
}

bool HouseInterstitialAd::IsLoading() const {
    std::lock_guard lock(_mutex);
    return _state == State::Loading;
}

bool HouseInterstitialAd::IsShowing() const {
    std::lock_guard lock(_mutex);
    return _state == State::Showing;
}

void HouseInterstitialAd::Show() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Loaded) return;
        // An interstitial is shown once; another showing needs another load.
        _state = State::Showing;
    }
    _service->SetShowing(this);
    _service->Post(_owner, std::chrono::milliseconds(0), [this] { OnAdOpening.Invoke(); });
}

void HouseInterstitialAd::Close() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Showing) return;
        _state = State::Idle;
    }
    _service->ClearShowing(this);
    // Queued behind OnAdOpening, so the two always arrive in order.
    _service->Post(_owner, std::chrono::milliseconds(0), [this] { OnAdClosed.Invoke(); });
}

void HouseInterstitialAd::Click() {
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Showing) return;
    }
    _service->Post(_owner, std::chrono::milliseconds(0), [this] { OnAdLeavingApplication.Invoke(); });
}

void HouseInterstitialAd::Destroy() {
    {
        std::lock_guard lock(_mutex);
        if (_state == State::Destroyed) return;
        _state = State::Destroyed;
    }
    _service->Cancel(_owner);
    _service->ClearShowing(this);
}

}  // namespace engine
