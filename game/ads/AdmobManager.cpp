#include "game/ads/AdmobManager.h"

#include "engine/ads/AdSettings.h"
#include "engine/ads/HouseInterstitialAd.h"
#include "game/ads/HouseAdCard.h"

#include "engine/ads/AdProvider.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/core/Log.h"
#include "game/battle/Battle.h"
#include "game/core/ServiceInstance.h"

#include <mutex>
#include <optional>
#include <utility>

namespace game {

// What the SDK's threads hand to the main thread. The text and its flag
// change together under the lock, so the text is complete whenever the
// flag is seen.
class AdmobManager::Mailbox {
public:
    void Queue(std::string text) {
        std::lock_guard lock(_mutex);
        _logStr = std::move(text);
        _isStringThere = true;
    }

    // The waiting text, clearing the flag first; nullopt when none waits.
    std::optional<std::string> Take() {
        std::lock_guard lock(_mutex);
        if (!_isStringThere) return std::nullopt;
        _isStringThere = false;
        return std::move(_logStr);
    }

    std::atomic<bool> initComplete{false};
    std::atomic<bool> adShowing{false};
    // An interstitial closed: the main thread makes and loads a new one.
    std::atomic<bool> replaceInterstitial{false};

private:
    std::mutex _mutex;
    std::string _logStr;
    bool _isStringThere = false;
};

namespace {

constexpr const char* NotLoadedText = "Ads inter not loaded so LoadRewarded";

}  // namespace

AdmobManager* AdmobManager::Instance() {
    return ServiceInstance(
        _instance, [] { return std::string("AdmobManager Instance"); }, [](AdmobManager&) {});
}

AdmobManager::AdmobManager() : _mailbox(std::make_shared<Mailbox>()) {}

AdmobManager::~AdmobManager() {
    // Normally gone in OnDestroy; an ad must not outlive its listeners' owner.
    if (interstitial) interstitial->Destroy();
}

std::string AdmobManager::AdUnitId() { return engine::AdSettings::InterstitialUnitId(); }

void AdmobManager::Start() {
    if (_admobInit) return;
    std::shared_ptr<Mailbox> box = _mailbox;
    engine::AdProvider::Current().Initialize([box] { box->initComplete.store(true); });
}

void AdmobManager::Update() {
    if (_mailbox->initComplete.exchange(false)) InitInterstitial();
    if (_mailbox->replaceInterstitial.exchange(false)) InitInterstitial();
    ForwardLog();
    ShowHouseAdCard();
}

void AdmobManager::ShowHouseAdCard() {
    // The desktop's house ads have no screen of their own: the game draws the
    // card while one is up.
    // The ad's kind is looked up once per ad, not every frame.
    if (interstitial.get() != _kindOf) RememberKind();
    engine::HouseInterstitialAd* house = _house;
    if (house && house->IsShowing() && !_card) _card = HouseAdCard::Open(*house);
}

void AdmobManager::RememberKind() {
    _kindOf = interstitial.get();
    _house = dynamic_cast<engine::HouseInterstitialAd*>(interstitial.get());
}

void AdmobManager::OnDestroy() {
    // After Destroy returns the SDK raises nothing more for this ad.
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    RememberKind();
    _mailbox->adShowing.store(false);
}

void AdmobManager::InitInterstitial() {
    std::unique_ptr<engine::InterstitialAd> ad = engine::AdProvider::Current().CreateInterstitial(AdUnitId());
    if (!ad) return;
    std::shared_ptr<Mailbox> box = _mailbox;
    ad->OnAdLoaded.Subscribe([box] { HandleOnAdLoaded(*box); });
    ad->OnAdFailedToLoad.Subscribe([box](std::string message) { HandleOnAdFailedToLoad(*box, message); });
    ad->OnAdOpening.Subscribe([box] { HandleOnAdOpened(*box); });
    ad->OnAdClosed.Subscribe([box] { HandleOnAdClosed(*box); });
    ad->OnAdLeavingApplication.Subscribe([box] { HandleOnAdLeavingApplication(*box); });
    // The replaced ad is never used again; releasing it stops its events, so
    // no closing of it will be heard any more.
    if (interstitial) interstitial->Destroy();
    box->adShowing.store(false);
    interstitial = std::move(ad);
    // At once: a later ad could be made where this one's predecessor was.
    RememberKind();
    LoadInterstitial();
}

void AdmobManager::LoadInterstitial() {
    if (interstitial) interstitial->LoadAd();
}

void AdmobManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        _mailbox->adShowing.store(true);
        interstitial->Show();
        return;
    }
    // Not shown later when this load completes: the moment has passed.
    engine::Log::Info(NotLoadedText);
    ShowMessage(NotLoadedText);
    LoadInterstitial();
}

bool AdmobManager::IsAdShowing() const { return _mailbox->adShowing.load() || _card; }

void AdmobManager::ShowMessage(std::string str) { _mailbox->Queue(std::move(str)); }

void AdmobManager::ForwardLog() {
    std::optional<std::string> text = _mailbox->Take();
    if (!text) return;
    // With no battle screen the text is dropped: the flag is already clear.
    if (Battle* battle = TitleScript.Get()) battle->AddLogLine(*text);
}

void AdmobManager::HandleOnAdLoaded(Mailbox& box) {
    const std::string text = "HandleAdLoaded event received";
    engine::Log::Info(text);
    box.Queue(text);
}

void AdmobManager::HandleOnAdFailedToLoad(Mailbox& box, const std::string& message) {
    const std::string text = "HandleFailedToReceiveAd event received with message: " + message;
    engine::Log::Info(text);
    box.Queue(text);
}

void AdmobManager::HandleOnAdOpened(Mailbox& box) {
    const std::string text = "HandleAdOpened event received";
    engine::Log::Info(text);
    box.Queue(text);
    box.adShowing.store(true);
}

void AdmobManager::HandleOnAdClosed(Mailbox& box) {
    const std::string text = "HandleAdClosed event received";
    engine::Log::Info(text);
    box.Queue(text);
    box.adShowing.store(false);
    box.replaceInterstitial.store(true);
}

void AdmobManager::HandleOnAdLeavingApplication(Mailbox& box) {
    const std::string text = "HandleAdLeavingApplication event received";
    engine::Log::Info(text);
    box.Queue(text);
}

}  // namespace game
