// The multimedia timer: each event runs on its own thread, which sleeps until the next
// due time and calls the callback there. Under the test driver no thread runs: the
// message queue fires the timer through FireVirtualTimer when it has nothing else to do.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/TestDriver.h"
#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

namespace {

struct TimerEvent {
    UINT id;
    UINT delay;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    bool periodic;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;

    void Fire() { callback(id, 0, user, 0, 0); }

    void Run() {
        auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        std::unique_lock<std::mutex> guard(lock);
        while (!wake.wait_until(guard, due, [this] { return stopping; })) {
            guard.unlock();
            Fire();
            guard.lock();
            if (!periodic) break;
            due += std::chrono::milliseconds(delay);
        }
    }
};

std::atomic<bool> failNextTimerStart{false};
std::mutex eventsLock;
std::map<UINT, std::shared_ptr<TimerEvent>> events;
UINT lastTimerId = 0;

}  // namespace

void FailNextTimerStart() { failNextTimerStart = true; }

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT) {
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

// Linux timers already have millisecond resolution.
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    if (failNextTimerStart.exchange(false) || callback == nullptr || delay == 0) return 0;
    auto event = std::make_shared<TimerEvent>();
    event->delay = delay;
    event->callback = callback;
    event->user = user;
    event->periodic = (flags & TIME_PERIODIC) != 0;
    {
        std::lock_guard<std::mutex> guard(eventsLock);
        event->id = ++lastTimerId;
        events[event->id] = event;
    }
    if (!TestDriverActive()) event->thread = std::thread([event] { event->Run(); });
    return event->id;
}

MMRESULT timeKillEvent(UINT timerId) {
    std::shared_ptr<TimerEvent> event;
    {
        std::lock_guard<std::mutex> guard(eventsLock);
        auto found = events.find(timerId);
        if (found == events.end()) return TIMERR_NOCANDO;
        event = found->second;
        events.erase(found);
    }
    {
        std::lock_guard<std::mutex> guard(event->lock);
        event->stopping = true;
    }
    event->wake.notify_all();
    if (event->thread.joinable()) {
        // A callback that kills its own timer cannot wait for its own thread.
        if (event->thread.get_id() == std::this_thread::get_id()) event->thread.detach();
        else event->thread.join();
    }
    return TIMERR_NOERROR;
}

int RunningTimerCount() {
    std::lock_guard<std::mutex> guard(eventsLock);
    return static_cast<int>(events.size());
}

bool FireVirtualTimer() {
    std::shared_ptr<TimerEvent> event;
    {
        std::lock_guard<std::mutex> guard(eventsLock);
        if (events.empty()) return false;
        event = events.begin()->second;
        if (!event->periodic) events.erase(events.begin());
    }
    AdvanceVirtualClock(event->delay);
    event->Fire();
    return true;
}
