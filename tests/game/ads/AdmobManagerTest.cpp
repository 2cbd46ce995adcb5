/*
 * Tests AdmobManager against two ad providers: a fake whose events the test raises by hand, and
 * the house-ad provider with its own worker. The fixture installs a provider before the manager is
 * first asked for. From there the usual path is a frame that starts initialisation, a completion
 * on another thread, and a further frame in which the main thread makes and loads the
 * interstitial. Ad events travel the same way and end up as text in the log and on the battle
 * screen's label. A test therefore has to run a frame between raising an event and checking its
 * effect.
 */
#include "game/ui/ShellTestFixture.h"

#include "engine/ads/AdProvider.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/HouseAdProvider.h"
#include "engine/ads/HouseInterstitialAd.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game::shelltest {
namespace {

using namespace std::chrono_literals;

// An SDK the test drives by hand; its events are raised on a thread of their
// own, as the real SDK's are, and joined before the next frame.
class FakeAd final : public engine::InterstitialAd {
public:
    FakeAd(std::string unit, std::atomic<int>& destroyedCount) : unitId(std::move(unit)), _destroyed(destroyedCount) {}
    // Only counts the request. Nothing is loaded until the test sets loaded, and no event follows
    // unless the test invokes one.
    void LoadAd() override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
    void Destroy() override { ++_destroyed; }

    const std::string unitId;
    // Atomic because the ad may be used from the SDK thread as well as from the test's own.
    std::atomic<int> loads{0};
    std::atomic<int> shows{0};
    std::atomic<bool> loaded{false};

private:
    std::atomic<int>& _destroyed;  // the provider's count: outlives the ad
};

class FakeProvider final : public engine::AdProvider {
public:
    // Keeps the callback instead of calling it, so a test decides when initialisation finishes and
    // on which thread.
    void Initialize(std::function<void()> onComplete) override { onInit = std::move(onComplete); }
    std::unique_ptr<engine::InterstitialAd> CreateInterstitial(std::string adUnitId) override {
        auto ad = std::make_unique<FakeAd>(std::move(adUnitId), destroyed);
        // The caller owns the ad; this is only a view of it. A test that holds on to the pointer
        // must stop using it once the manager has replaced that ad.
        last = ad.get();
        ++made;
        return ad;
    }

    std::function<void()> onInit;
    FakeAd* last = nullptr;  // the newest ad; older ones are gone once replaced
    int made = 0;
    std::atomic<int> destroyed{0};
};

// Returns only after the work has finished, so events raised here are in place before the next
// frame and no frame runs beside them.
void OnSdkThread(const std::function<void()>& work) {
    std::thread sdk(work);
    sdk.join();
}

class AdmobTest : public ShellTest {
protected:
    // Set before the test body runs, so the first Instance() call already finds a provider.
    AdmobTest() { engine::AdProvider::SetCurrent(&sdk); }
    ~AdmobTest() override {
        // The service and its ads go while the SDK they talk to still exists.
        engine.GetWorld().DestroyAll();
        // The fake is a member and dies right after this body, so the global pointer must not keep
        // its address.
        engine::AdProvider::SetCurrent(nullptr);
    }

    // Call this before MakeLogLabel or Instance(), since both bring the manager to life and it
    // should start with this provider. The fixture owns the provider, which therefore outlasts the
    // DestroyAll in the destructor.
    engine::HouseAdProvider& UseHouse(engine::HouseAdProvider::Options options) {
        house = std::make_unique<engine::HouseAdProvider>(options);
        engine::AdProvider::SetCurrent(house.get());
        return *house;
    }

    // A battle controller that only lends its log label: disabled, so its
    // start sequence does not run, and handed to the ad service as its start
    // would.
    engine::Text* MakeLogLabel() {
        engine::GameObject* obj = Make("Title");
        logLabel = Make("LblLog")->AddComponent<engine::Text>();
        title = obj->AddComponent<Title>();
        title->LblLog = logLabel;
        // Switched off before any frame has run, which is what keeps the start sequence from
        // running.
        title->SetEnabled(false);
        // Instance() makes the manager if there is none yet, so building the label also starts the
        // ad service.
        AdmobManager::Instance()->TitleScript = title;
        return logLabel;
    }

    // Runs frames until `done` holds; the SDK works on its own thread, so this
    // waits for it rather than for a number of frames.
    bool PumpUntil(const std::function<bool()>& done) {
        // A limit in real time, so a stuck worker ends in a failed test and not a hang. Each pass
        // also runs a frame, so game time moves on while waiting and a showing ad can reach its
        // own closing time.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            // Tested after the frame, so at least one frame runs even if the condition already
            // holds.
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Searches for a part of the text because the label gathers messages one after another.
    // Without a label the answer is false.
    bool LogHas(const std::string& text) const { return logLabel && logLabel->GetText().find(text) != std::string::npos; }

    FakeProvider sdk;
    std::unique_ptr<engine::HouseAdProvider> house;
    engine::Text* logLabel = nullptr;
    Title* title = nullptr;
};

TEST_F(AdmobTest, InstanceIsOneHolderThatSurvivesSceneLoads) {
    // An empty scene is enough: the load only has to clear out the old one.
    engine::SceneManager::Register("Title", [] {});
    AdmobManager* ads = AdmobManager::Instance();
    EXPECT_EQ(ads->gameObject->name, "AdmobManager Instance");
    EXPECT_EQ(AdmobManager::Instance(), ads);
    // Watches the original object. Comparing Instance() alone could miss a manager that was
    // destroyed and made again at the same address.
    engine::Handle<AdmobManager> handle(ads);
    engine::SceneManager::LoadSceneImmediately("Title");
    Frames(1);
    EXPECT_TRUE(handle);
    EXPECT_EQ(AdmobManager::Instance(), ads);
}

TEST_F(AdmobTest, InitialisesThenMakesAndLoadsAnInterstitialForTheConfiguredUnit) {
    engine::AdSettings::SetInterstitialUnitId("ca-app-pub-111/222");
    AdmobManager* ads = AdmobManager::Instance();
    Frames(1);
    ASSERT_TRUE(sdk.onInit) << "the SDK is initialised before the first frame";
    EXPECT_EQ(sdk.made, 0) << "nothing is made before the SDK is ready";

    OnSdkThread(sdk.onInit);
    EXPECT_EQ(sdk.made, 0) << "the completion only leaves news for the main thread";
    Frames(1);
    ASSERT_EQ(sdk.made, 1);
    EXPECT_EQ(ads->interstitial.get(), sdk.last);
    EXPECT_EQ(sdk.last->unitId, "ca-app-pub-111/222");
    EXPECT_EQ(sdk.last->loads, 1);
    // The unit id is a global setting, so it is put back for the tests that follow.
    engine::AdSettings::SetInterstitialUnitId(engine::AdSettings::TestInterstitialUnitId);
}

TEST_F(AdmobTest, UnitIdDefaultsToTheTestUnit) {
    EXPECT_EQ(AdmobManager::AdUnitId(), engine::AdSettings::TestInterstitialUnitId);
    EXPECT_EQ(engine::HouseInterstitialAd::UnitIdProblem(engine::AdSettings::TestInterstitialUnitId), "");
}

TEST_F(AdmobTest, HandlerTextsReachTheDiagnosticLogAndOnlyTheLatestReachesTheLabel) {
    engine::LogCapture log;
    MakeLogLabel();
    AdmobManager::Instance();
    Frames(1);
    OnSdkThread(sdk.onInit);
    Frames(1);
    FakeAd* ad = sdk.last;

    OnSdkThread([ad] { ad->OnAdFailedToLoad.Invoke("No fill"); });
    Frames(1);
    EXPECT_EQ(logLabel->GetText(), "HandleFailedToReceiveAd event received with message: No fill");

    // Two events before one frame: both must reach the log, but the label takes only the later
    // one.
    OnSdkThread([ad] {
        ad->OnAdOpening.Invoke();
        ad->OnAdLeavingApplication.Invoke();
    });
    Frames(1);
    EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
    EXPECT_TRUE(log.Contains("HandleAdLeavingApplication event received"));
    EXPECT_EQ(logLabel->GetText(),
              "HandleFailedToReceiveAd event received with message: No fill"
              "HandleAdLeavingApplication event received")
        << "appended with no separator; the earlier text of the frame was replaced";
    // More frames with no new events: the label must not grow, or a text would have been delivered
    // twice.
    Frames(3);
    EXPECT_EQ(logLabel->GetText().size(), std::string("HandleFailedToReceiveAd event received with message: No fill"
                                                      "HandleAdLeavingApplication event received")
                                              .size())
        << "each text is forwarded once";
}

TEST_F(AdmobTest, ClosingReplacesTheInterstitialAndLoadsTheNewOne) {
    MakeLogLabel();
    AdmobManager* ads = AdmobManager::Instance();
    Frames(1);
    OnSdkThread(sdk.onInit);
    Frames(1);
    FakeAd* first = sdk.last;
    // ShowInterstitial goes by IsLoaded, so the flag is needed as well as the event. No frame runs
    // before the call, which shows that it need not wait for the news to be delivered.
    first->loaded = true;
    OnSdkThread([first] { first->OnAdLoaded.Invoke(); });

    ads->ShowInterstitial();
    EXPECT_EQ(first->shows, 1);
    OnSdkThread([first] { first->OnAdClosed.Invoke(); });
    Frames(1);
    // From this frame on the first ad is gone, so the checks read the provider's counters and
    // never follow that pointer again.
    ASSERT_EQ(sdk.made, 2);
    EXPECT_EQ(sdk.destroyed, 1) << "the replaced ad is released";
    EXPECT_EQ(ads->interstitial.get(), sdk.last);
    EXPECT_EQ(sdk.last->loads, 1);
    EXPECT_TRUE(LogHas("HandleAdClosed event received"));
}

TEST_F(AdmobTest, ShowWithNothingLoadedQueuesTheTextAndLoadsTheSameAdAgain) {
    MakeLogLabel();
    AdmobManager* ads = AdmobManager::Instance();
    Frames(1);

    ads->ShowInterstitial();  // before the SDK is ready: nothing to load yet
    Frames(1);
    EXPECT_EQ(logLabel->GetText(), "Ads inter not loaded so LoadRewarded");

    OnSdkThread(sdk.onInit);
    Frames(1);
    FakeAd* ad = sdk.last;
    ads->ShowInterstitial();
    EXPECT_EQ(ad->shows, 0);
    // One load from when the ad was made and one from the failed attempt to show it.
    EXPECT_EQ(ad->loads, 2);
    EXPECT_EQ(sdk.made, 1) << "the same ad object loads again";
    Frames(1);
    EXPECT_EQ(logLabel->GetText(), "Ads inter not loaded so LoadRewardedAds inter not loaded so LoadRewarded");

    ad->loaded = true;
    OnSdkThread([ad] { ad->OnAdLoaded.Invoke(); });
    // Several frames, to give a late automatic show the chance to happen if there were one.
    Frames(3);
    EXPECT_EQ(ad->shows, 0) << "a load that completes later does not show the ad";
}

TEST_F(AdmobTest, ATextWithNoBattleScreenIsDropped) {
    AdmobManager* ads = AdmobManager::Instance();
    ads->ShowMessage("lost");
    // This frame uses up the message while there is no screen to take it, so the label made
    // afterwards stays empty.
    Frames(1);
    MakeLogLabel();
    Frames(2);
    EXPECT_EQ(logLabel->GetText(), "");
}

TEST_F(AdmobTest, LogLabelKeepsOnlyItsNewestPartWithoutSplittingCharacters) {
    MakeLogLabel();
    AdmobManager* ads = AdmobManager::Instance();
    // A frame for each message, since only the latest of a frame reaches the label. The Hangul and
    // the space take 10 bytes in UTF-8, so a message is 12 to 14 bytes and all 600 come to 120 +
    // 1170 + 7000 = 8290. That is just over the 8192 limit, so the oldest part has to be cut.
    for (int i = 0; i < 600; ++i) {
        ads->ShowMessage("고용권 " + std::to_string(i) + ";");
        Frames(1);
    }
    const std::string& text = logLabel->GetText();
    EXPECT_LE(text.size(), 8192u);
    EXPECT_TRUE(text.ends_with("고용권 599;"));
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so a text starting with one
    // would have been cut in the middle.
    EXPECT_NE(static_cast<unsigned char>(text.front()) & 0xC0u, 0x80u) << "starts on a whole character";
}

// The real house-ad service end to end: loads complete on its worker, and
// the main thread sees them.
TEST_F(AdmobTest, HouseAdsLoadShowCloseAndReload) {
    UseHouse({.delay = 0ms, .fill = true});
    MakeLogLabel();
    AdmobManager* ads = AdmobManager::Instance();
    // The interstitial is null until initialisation has been handled, so it is tested before it is
    // asked whether it is loaded.
    ASSERT_TRUE(PumpUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
    // A wait of its own: the ad can report itself loaded before its event has come through a frame
    // to the label.
    ASSERT_TRUE(PumpUntil([&] { return LogHas("HandleAdLoaded event received"); }));

    ads->ShowInterstitial();
    auto* shown = dynamic_cast<engine::HouseInterstitialAd*>(ads->interstitial.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsShowing());
    EXPECT_EQ(shown->AdUnitId(), engine::AdSettings::TestInterstitialUnitId);
    ASSERT_TRUE(PumpUntil([&] { return LogHas("HandleAdOpened event received"); }));

    shown->Close();
    // After the close the old ad may already have been destroyed, so shown is only compared here,
    // not followed.
    ASSERT_TRUE(PumpUntil([&] { return ads->interstitial.get() != shown && ads->interstitial->IsLoaded(); }));
    EXPECT_TRUE(LogHas("HandleAdClosed event received") || LogHas("HandleAdLoaded event received"));
}

TEST_F(AdmobTest, HouseAdCardCoversTheScreenAndClosesItselfHeadless) {
    UseHouse({.delay = 0ms, .fill = true});
    MakeLogLabel();
    // The card is looked up under this canvas, so the canvas has to exist before the ad is shown.
    auto* canvas = Make("Canvas")->AddComponent<engine::Canvas>();
    AdmobManager* ads = AdmobManager::Instance();
    ASSERT_TRUE(PumpUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));

    ads->ShowInterstitial();
    auto* shown = dynamic_cast<engine::HouseInterstitialAd*>(ads->interstitial.get());
    ASSERT_NE(shown, nullptr);
    Frames(1);
    engine::GameObject* card = canvas->gameObject->Find("pnlHouseAd");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->transform.SiblingIndex(), canvas->transform->ChildCount() - 1) << "drawn over everything";
    EXPECT_NE(card->Find("card/btnClose"), nullptr);

    Frames(50);  // under a second of game time
    EXPECT_TRUE(shown->IsShowing());
    // With the frame before the lookup, the ad is still showing after 51 frames and its card must
    // be gone after 66.
    Frames(15);
    EXPECT_EQ(canvas->gameObject->Find("pnlHouseAd"), nullptr);
    // Either sign will do: the closing text can be replaced by a later one from the same frame,
    // but by then a new interstitial has taken the old one's place.
    ASSERT_TRUE(PumpUntil([&] { return LogHas("HandleAdClosed event received") || ads->interstitial.get() != shown; }));
}

TEST_F(AdmobTest, HouseAdsWithoutFillReportTheFailure) {
    UseHouse({.delay = 0ms, .fill = false});
    MakeLogLabel();
    AdmobManager::Instance();
    // No ad ever loads here, so the failure text is the thing to wait for.
    ASSERT_TRUE(PumpUntil([&] { return LogHas("HandleFailedToReceiveAd event received with message: No fill"); }));
}

TEST_F(AdmobTest, DestroyingTheServiceWhileTheSdkIsBusyIsSafe) {
    // The delay keeps the worker busy long enough for the manager to be destroyed before
    // initialisation reports back.
    UseHouse({.delay = 5ms, .fill = true});
    AdmobManager* ads = AdmobManager::Instance();
    Frames(1);  // initialisation under way on the worker
    engine::Destroy(ads->gameObject);
    Frames(1);
    // Longer than the 5 ms delay, so the completion comes while no manager exists.
    std::this_thread::sleep_for(20ms);  // let the completion arrive with nobody left
    Frames(1);
    // A fresh manager has to go through initialisation again with the same provider and still end
    // up with a loaded ad.
    AdmobManager* again = AdmobManager::Instance();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return again->interstitial && again->interstitial->IsLoaded(); }));
}

}  // namespace
}  // namespace game::shelltest
