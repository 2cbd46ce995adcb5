#include "engine/ads/HouseAdProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr auto Timeout = 10s;  // a correctness wait: only a broken service runs into it
constexpr const char* GoodUnit = "ca-app-pub-3940256099942544/1033173712";

HouseAdProvider::Options Quick(bool fill = true) { return {.delay = 0ms, .fill = fill}; }

// Collects events raised on the service's thread, for the test thread to wait on.
class Recorder {
public:
    void Add(std::string event) {
        {
            std::lock_guard lock(_mutex);
            _events.push_back(std::move(event));
            _threads.push_back(std::this_thread::get_id());
        }
        _changed.notify_all();
    }

    void Attach(InterstitialAd& ad, const std::string& prefix = "") {
        ad.OnAdLoaded.Subscribe([this, prefix] { Add(prefix + "loaded"); });
        ad.OnAdFailedToLoad.Subscribe([this, prefix](std::string message) { Add(prefix + "failed: " + message); });
        ad.OnAdOpening.Subscribe([this, prefix] { Add(prefix + "opening"); });
        ad.OnAdClosed.Subscribe([this, prefix] { Add(prefix + "closed"); });
        ad.OnAdLeavingApplication.Subscribe([this, prefix] { Add(prefix + "leaving"); });
    }

    // True once `count` events have arrived.
    bool WaitFor(size_t count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, Timeout, [&] { return _events.size() >= count; });
    }

    std::vector<std::string> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::string> _events;
    std::vector<std::thread::id> _threads;
};

TEST(HouseAdProviderTest, InitialisesAndLoadsOnItsOwnThread) {
    HouseAdProvider provider({.delay = 20ms, .fill = true});
    Recorder rec;
    provider.Initialize([&] { rec.Add("initialized"); });
    ASSERT_TRUE(rec.WaitFor(1));
    EXPECT_TRUE(provider.IsInitialized());

    auto ad = provider.CreateInterstitial(GoodUnit);
    bool loadedWhenRaised = false;
    ad->OnAdLoaded.Subscribe([&] { loadedWhenRaised = ad->IsLoaded(); });
    rec.Attach(*ad);
    EXPECT_FALSE(ad->IsLoaded());
    ad->LoadAd();
    ASSERT_TRUE(rec.WaitFor(2));
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"initialized", "loaded"}));
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(loadedWhenRaised) << "a listener asking IsLoaded from OnAdLoaded must see true";
    for (auto id : rec.Threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(HouseAdProviderTest, UnusableUnitIdsAndNoFillFailWithAMessage) {
    struct Case {
        const char* unit;
        bool fill;
        const char* message;
    };
    const Case cases[] = {
        {"", true, "Ad unit id is empty"},
        {"banana", true, "Invalid ad unit id 'banana'"},
        {"ca-app-pub-3940256099942544", true, "Invalid ad unit id 'ca-app-pub-3940256099942544'"},
        {"ca-app-pub-39402x6099942544/1033173712", true, "Invalid ad unit id 'ca-app-pub-39402x6099942544/1033173712'"},
        {"ca-app-pub-3940256099942544/", true, "Invalid ad unit id 'ca-app-pub-3940256099942544/'"},
        {GoodUnit, false, "No fill"},
    };
    for (const Case& c : cases) {
        HouseAdProvider provider(Quick(c.fill));
        Recorder rec;
        auto ad = provider.CreateInterstitial(c.unit);
        rec.Attach(*ad);
        ad->LoadAd();
        ASSERT_TRUE(rec.WaitFor(1)) << c.unit;
        EXPECT_EQ(rec.Events(), std::vector<std::string>{std::string("failed: ") + c.message}) << c.unit;
        EXPECT_FALSE(ad->IsLoaded());
        // A failed ad loads again when asked, and a show of it does nothing.
        ad->Show();
        provider.SetFill(true);
        ad->LoadAd();
        ASSERT_TRUE(rec.WaitFor(2)) << c.unit;
        EXPECT_EQ(rec.Events().back() == "loaded", c.message == std::string("No fill")) << c.unit;
    }
    EXPECT_EQ(HouseInterstitialAd::UnitIdProblem(GoodUnit), "");
}

TEST(HouseAdProviderTest, ShowAndCloseRaiseTheirEventsInOrderAndDriveTheCard) {
    HouseAdProvider provider(Quick());
    std::vector<HouseInterstitialAd*> cards;  // the card listener runs on the showing thread: this one
    provider.SetCardListener([&](HouseInterstitialAd* ad) { cards.push_back(ad); });
    Recorder rec;
    auto ad = provider.CreateInterstitial(GoodUnit);
    auto* house = dynamic_cast<HouseInterstitialAd*>(ad.get());
    ASSERT_NE(house, nullptr);
    rec.Attach(*ad);

    ad->Show();  // not loaded yet: nothing happens
    EXPECT_FALSE(house->IsShowing());
    ad->LoadAd();
    ASSERT_TRUE(rec.WaitFor(1));

    ad->Show();
    EXPECT_TRUE(house->IsShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
    EXPECT_EQ(provider.ShowingAd(), house);
    ad->Show();  // already showing
    house->Click();
    house->Close();
    EXPECT_FALSE(house->IsShowing());
    EXPECT_EQ(provider.ShowingAd(), nullptr);
    house->Close();  // the card is already down
    ad->Show();      // shown ads need a new load
    // A later load marks the end: nothing above may have raised anything more.
    ad->LoadAd();
    ASSERT_TRUE(rec.WaitFor(5));
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed", "loaded"}));
    EXPECT_EQ(cards, (std::vector<HouseInterstitialAd*>{house, nullptr}));
}

TEST(HouseAdProviderTest, DestroyingAnAdWhileItLoadsIsSafeAndSilent) {
    // With a delay every destruction comes while the load is pending; without
    // one it races the worker, which may be raising the ad's event right then.
    for (auto delay : {30ms, 0ms}) {
        HouseAdProvider provider({.delay = delay, .fill = true});
        Recorder rec;
        for (int i = 0; i < 50; ++i) {
            auto ad = provider.CreateInterstitial(GoodUnit);
            rec.Attach(*ad, "destroyed ");
            ad->LoadAd();
            if (i % 2 == 0) std::this_thread::sleep_for(std::chrono::microseconds(i * 37 % 300));
            if (i % 3 == 0) ad->Destroy();  // else the destructor does it
        }
        // Destruction waited for any handler in progress; from here the count must not move.
        const size_t raisedBeforeDestroy = rec.Events().size();

        // Loads finish in posting order, so once this one is in, every load above would have been too.
        auto last = provider.CreateInterstitial(GoodUnit);
        rec.Attach(*last, "last ");
        last->LoadAd();
        ASSERT_TRUE(rec.WaitFor(raisedBeforeDestroy + 1));
        std::vector<std::string> events = rec.Events();
        EXPECT_EQ(events.back(), "last loaded");
        EXPECT_EQ(events.size(), raisedBeforeDestroy + 1) << "a destroyed ad raised an event; delay " << delay.count();
    }
}

TEST(HouseAdProviderTest, AnAdCanBeReplacedFromItsOwnClosedHandler) {
    // The game makes a fresh interstitial when one closes, from the SDK's thread.
    HouseAdProvider provider(Quick());
    std::mutex mutex;
    std::condition_variable changed;
    std::unique_ptr<InterstitialAd> current = provider.CreateInterstitial(GoodUnit);
    bool replacementLoaded = false;
    current->OnAdClosed.Subscribe([&] {
        std::lock_guard lock(mutex);
        current = provider.CreateInterstitial(GoodUnit);  // destroys the ad raising this event
        current->OnAdLoaded.Subscribe([&] {
            {
                std::lock_guard inner(mutex);
                replacementLoaded = true;
            }
            changed.notify_all();
        });
        current->LoadAd();
    });
    Recorder rec;
    rec.Attach(*current);
    current->LoadAd();
    ASSERT_TRUE(rec.WaitFor(1));
    InterstitialAd* first = current.get();
    first->Show();
    dynamic_cast<HouseInterstitialAd&>(*first).Close();

    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, Timeout, [&] { return replacementLoaded; }));
    EXPECT_TRUE(current->IsLoaded());
}

TEST(HouseAdProviderTest, AdsMayOutliveTheirProvider) {
    Recorder rec;
    std::unique_ptr<InterstitialAd> ad;
    {
        HouseAdProvider provider({.delay = 10s, .fill = true});
        provider.Initialize([&] { rec.Add("initialized"); });
        ad = provider.CreateInterstitial(GoodUnit);
        rec.Attach(*ad);
        ad->LoadAd();
    }  // joins the worker at once, dropping the pending work
    ad->LoadAd();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    ad.reset();
    EXPECT_TRUE(rec.Events().empty());
}

TEST(HouseAdProviderTest, OnTheMainLoopEventsComeFromAdvanceOnceTheDelayHasPassed) {
    HouseAdProvider provider({.delay = 500ms, .fill = true, .drive = HouseAdProvider::Drive::MainLoop});
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    auto note = [&](std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    };
    provider.Initialize([&] { note("initialized"); });
    auto ad = provider.CreateInterstitial(GoodUnit);
    ad->OnAdLoaded.Subscribe([&] { note("loaded"); });
    ad->OnAdOpening.Subscribe([&] { note("opening"); });
    ad->OnAdClosed.Subscribe([&] { note("closed"); });
    ad->LoadAd();

    // Time passes only through Advance, however long the test takes.
    struct Step {
        std::chrono::microseconds advance;
        std::vector<std::string> seen;
    };
    const Step steps[] = {
        {0us, {}},
        {499'999us, {}},
        {1us, {"initialized", "loaded"}},
        {10s, {"initialized", "loaded"}},
    };
    for (const Step& step : steps) {
        provider.Advance(step.advance);
        EXPECT_EQ(events, step.seen) << "after " << step.advance.count() << " us more";
    }
    EXPECT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_EQ(events.size(), 2u) << "nothing is raised between two Advance calls";
    provider.Advance(0us);
    dynamic_cast<HouseInterstitialAd&>(*ad).Close();
    provider.Advance(0us);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "loaded", "opening", "closed"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    // Destroyed while its load is pending: the load never reports.
    ad->LoadAd();
    ad->Destroy();
    provider.Advance(1s);
    EXPECT_EQ(events.size(), 4u);
}

}  // namespace
}  // namespace engine
