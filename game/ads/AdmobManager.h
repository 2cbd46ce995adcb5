#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine {
class HouseInterstitialAd;
class InterstitialAd;
}

namespace game {

class Battle;
class HouseAdCard;

// The ad service: keeps one interstitial loaded, shows it when asked, makes a
// new one after each showing and copies the SDK's event texts to the
// diagnostic log and to the battle screen's log label. Also carries the flag
// through which a reward request reaches the controller's next frame.
//
// The SDK raises its events on its own thread. Those handlers touch nothing
// but the diagnostic log and a shared mailbox (never this object, which may
// be gone by then); Update, on the main thread, picks the news up.
class AdmobManager : public engine::Behaviour {
public:
    // The single ad service: the live one, else one placed in the scene, else
    // a new "AdmobManager Instance" that survives scene loads.
    static AdmobManager* Instance();

    AdmobManager();
    ~AdmobManager() override;

    // The current interstitial; replaced after each closing. Main thread only.
    std::unique_ptr<engine::InterstitialAd> interstitial;
    // A reward request waits for the controller's next poll.
    std::atomic<bool> IsVideoDone{false};
    // The battle whose log label shows the SDK's texts; each battle hands
    // itself over when it starts. None: the texts reach only the diagnostic
    // log.
    engine::Handle<Battle> TitleScript;

    // Shows the interstitial if one is loaded, otherwise starts a new load.
    void ShowInterstitial();
    // Makes a new interstitial for the configured unit id and loads it.
    void InitInterstitial();
    void LoadInterstitial();
    // From the moment an interstitial is shown until the SDK says it closed
    // (or the ad is replaced): the battle holds meanwhile.
    bool IsAdShowing() const;
    // Queues a text for the log label; only the latest waiting text is kept.
    void ShowMessage(std::string str);

    // The initialisation of the SDK.
    void Start() override;
    // Acts on the SDK's news and forwards the waiting log text.
    void Update() override;
    void OnDestroy() override;

    // The unit id interstitials are made for.
    static std::string AdUnitId();

private:
    class Mailbox;

    // Run on the SDK's thread.
    static void HandleOnAdLoaded(Mailbox& box);
    static void HandleOnAdFailedToLoad(Mailbox& box, const std::string& message);
    static void HandleOnAdOpened(Mailbox& box);
    static void HandleOnAdClosed(Mailbox& box);
    static void HandleOnAdLeavingApplication(Mailbox& box);

    void ForwardLog();
    void ShowHouseAdCard();
    // Notes the current interstitial and whether it is a house ad.
    void RememberKind();

    static inline engine::Handle<AdmobManager> _instance;
    bool _admobInit = false;
    // Shared with the SDK's callbacks, which may outlive this object.
    std::shared_ptr<Mailbox> _mailbox;
    // The house ad's card while it is up.
    engine::Handle<HouseAdCard> _card;
    // The interstitial last looked at, and it as a house ad (null when it is
    // another kind or none).
    const engine::InterstitialAd* _kindOf = nullptr;
    engine::HouseInterstitialAd* _house = nullptr;
};

}  // namespace game
