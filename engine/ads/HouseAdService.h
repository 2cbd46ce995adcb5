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

// The house-ad service behind HouseAdProvider and its ads: tasks run at their
// due time (in posting order among equal times), and the card shown on
// screen. Ads keep the service alive; the provider shuts it down.
//
// Tasks run either on one worker thread against the real clock, as an SDK
// raises its events, or on the main loop's thread when it calls Advance, on a
// clock that only Advance moves. The second needs no thread (the browser
// build has none) and, advanced by the frame time, repeats exactly from run
// to run (headless runs).
class HouseAdService {
public:
    enum class Drive { Thread, MainLoop };

    HouseAdService(std::chrono::milliseconds delay, bool fill, Drive drive = Drive::Thread);
    ~HouseAdService();
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    // Stops and joins the worker; pending tasks are dropped, later posts ignored.
    void Shutdown();

    // Drive::MainLoop: moves the service's clock on and runs, on this thread,
    // every task then due, including those the tasks post for now.
    void Advance(std::chrono::microseconds elapsed);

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
    // The task to run next: the earliest due, among equal times the one
    // posted first; end() when there is none. Called with the lock held.
    std::vector<Task>::iterator NextTask();
    // Takes `next` off the list and runs it with the lock let go, its
    // captures dropped before the lock is taken again.
    void RunTask(std::unique_lock<std::mutex>& lock, std::vector<Task>::iterator next);
    void NotifyCard(HouseInterstitialAd* ad);
    // The clock tasks are due on; called with the lock held.
    std::chrono::steady_clock::time_point Now() const;

    const std::chrono::milliseconds _delay;
    const Drive _drive;
    std::atomic<bool> _fill;

    mutable std::mutex _mutex;
    std::condition_variable _wake;      // new task or shutdown
    std::condition_variable _taskDone;  // a task finished
    std::vector<Task> _tasks;           // small; kept in posting order
    uint64_t _nextSequence = 0;
    uint64_t _nextOwner = 0;
    uint64_t _runningOwner = 0;
    bool _stopping = false;
    std::chrono::steady_clock::time_point _mainLoopNow{};  // Drive::MainLoop's clock
    HouseInterstitialAd* _showing = nullptr;
    std::function<void(HouseInterstitialAd*)> _cardListener;

    std::thread _worker;  // Drive::Thread only; started once everything above exists
};

}  // namespace engine
