#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class HouseInterstitialAd;

// The house-ad service behind HouseAdProvider and its ads: one worker thread
// that runs each task at its due time (in posting order among equal times),
// and the card shown on screen. Ads keep the service alive; the provider shuts
// its thread down.
class HouseAdService {
public:
    HouseAdService(std::chrono::milliseconds delay, bool fill);
    ~HouseAdService();
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    // Stops and joins the worker; pending tasks are dropped, later posts ignored.
    void Shutdown();

    // A key that groups the tasks of one ad, so they can be cancelled together.
    uint64_t NewOwner();
    void Post(uint64_t owner, std::chrono::milliseconds delay, std::function<void()> task);
    // Drops the owner's pending tasks and waits for its running one to end,
    // unless called from that task itself.
    void Cancel(uint64_t owner);
    bool OnWorkerThread() const;

    std::chrono::milliseconds Delay() const { return _delay; }
    bool Fills() const { return _fill.load(); }
    void SetFill(bool fill) { _fill.store(fill); }

    // The ad whose card is on screen, or nullptr; the listener hears every change.
    HouseInterstitialAd* Showing() const;
    void SetShowing(HouseInterstitialAd* ad);
    // Clears the card only if it is `ad`'s.
    void ClearShowing(const HouseInterstitialAd* ad);
    void SetCardListener(std::function<void(HouseInterstitialAd*)> listener);

private:
    struct Task {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence;
        uint64_t owner;
        std::function<void()> run;
    };

    void Run();
    void NotifyCard(HouseInterstitialAd* ad);

    const std::chrono::milliseconds _delay;
    std::atomic<bool> _fill;

    mutable std::mutex _mutex;
    std::condition_variable _wake;      // new task or shutdown
    std::condition_variable _taskDone;  // a task finished
    std::vector<Task> _tasks;           // small; kept in posting order
    uint64_t _nextSequence = 0;
    uint64_t _nextOwner = 0;
    uint64_t _runningOwner = 0;
    bool _stopping = false;
    HouseInterstitialAd* _showing = nullptr;
    std::function<void(HouseInterstitialAd*)> _cardListener;

    std::thread _worker;  // last: starts once everything above exists
};

}  // namespace engine
