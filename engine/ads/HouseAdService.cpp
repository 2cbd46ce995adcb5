#include "engine/ads/HouseAdService.h"

#include <algorithm>

namespace engine {

namespace {
// The service whose worker this thread is, if any.
thread_local const HouseAdService* t_worker = nullptr;
}  // namespace

HouseAdService::HouseAdService(std::chrono::milliseconds delay, bool fill, Drive drive)
    : _delay(delay), _drive(drive), _fill(fill) {
    if (_drive == Drive::Thread) _worker = std::thread([this] { Run(); });
}

HouseAdService::~HouseAdService() { Shutdown(); }

bool HouseAdService::OnWorkerThread() const { return t_worker == this; }

void HouseAdService::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _tasks.clear();
    }
    _wake.notify_all();
    _taskDone.notify_all();
    // The worker cannot join itself; destroying the provider from one of its own
    // callbacks is a caller's error that would otherwise deadlock.
    if (_worker.joinable() && !OnWorkerThread()) _worker.join();
}

uint64_t HouseAdService::NewOwner() {
    std::lock_guard lock(_mutex);
    return ++_nextOwner;
}

std::chrono::steady_clock::time_point HouseAdService::Now() const {
    return _drive == Drive::Thread ? std::chrono::steady_clock::now() : _mainLoopNow;
}

void HouseAdService::Post(uint64_t owner, std::chrono::milliseconds delay, std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _tasks.push_back({Now() + delay, _nextSequence++, owner, std::move(task)});
    }
    _wake.notify_all();
}

void HouseAdService::Cancel(uint64_t owner) {
    std::unique_lock lock(_mutex);
    std::erase_if(_tasks, [owner](const Task& t) { return t.owner == owner; });
    // On the main loop a running task is on this very thread, further up.
    if (OnWorkerThread() || _drive == Drive::MainLoop) return;
    _taskDone.wait(lock, [&] { return _runningOwner != owner; });
}

void HouseAdService::Advance(std::chrono::microseconds elapsed) {
    if (_drive != Drive::MainLoop) return;
    const HouseAdService* outer = t_worker;
    t_worker = this;
    std::unique_lock lock(_mutex);
    _mainLoopNow += elapsed;
    while (!_stopping) {
        auto next = NextTask();
        if (next == _tasks.end() || next->due > _mainLoopNow) break;
        RunTask(lock, next);
    }
    t_worker = outer;
}

std::vector<HouseAdService::Task>::iterator HouseAdService::NextTask() {
    return std::min_element(_tasks.begin(), _tasks.end(), [](const Task& a, const Task& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
}

void HouseAdService::RunTask(std::unique_lock<std::mutex>& lock, std::vector<Task>::iterator next) {
    Task task = std::move(*next);
    _tasks.erase(next);
    _runningOwner = task.owner;
    lock.unlock();
    task.run();
    // Drop the task's captures before anyone hears it is done.
    task.run = nullptr;
    lock.lock();
    _runningOwner = 0;
}

void HouseAdService::Run() {
    t_worker = this;
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_tasks.empty()) {
            _wake.wait(lock);
            continue;
        }
        auto next = NextTask();
        if (next->due > std::chrono::steady_clock::now()) {
            // A copy: the wait lets go of the lock, and a task posted meanwhile
            // may move the vector and the element `next` points at.
            const auto due = next->due;
            _wake.wait_until(lock, due);
            continue;
        }
        RunTask(lock, next);
        _taskDone.notify_all();
    }
}

HouseInterstitialAd* HouseAdService::Showing() const {
    std::lock_guard lock(_mutex);
    return _showing;
}

void HouseAdService::SetShowing(HouseInterstitialAd* ad) {
    {
        std::lock_guard lock(_mutex);
        _showing = ad;
    }
    NotifyCard(ad);
}

void HouseAdService::ClearShowing(const HouseInterstitialAd* ad) {
    {
        std::lock_guard lock(_mutex);
        if (_showing != ad) return;
        _showing = nullptr;
    }
    NotifyCard(nullptr);
}

void HouseAdService::SetCardListener(std::function<void(HouseInterstitialAd*)> listener) {
    std::lock_guard lock(_mutex);
    _cardListener = std::move(listener);
}

void HouseAdService::NotifyCard(HouseInterstitialAd* ad) {
    std::function<void(HouseInterstitialAd*)> listener;
    {
        std::lock_guard lock(_mutex);
        listener = _cardListener;
    }
    if (listener) listener(ad);
}

}  // namespace engine
