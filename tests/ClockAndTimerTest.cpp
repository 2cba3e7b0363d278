// The millisecond clock, the virtual clock, and the periodic timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

namespace {

TEST(Clock, VirtualClockMovesOnlyWhenTold) {
    // The clock choice outlasts the test body, so UseRealClock at the end gives later tests real
    // time again.
    UseVirtualClock(1000);
    EXPECT_EQ(timeGetTime(), 1000u);
    EXPECT_EQ(timeGetTime(), 1000u);
    AdvanceVirtualClock(17);
    EXPECT_EQ(timeGetTime(), 1017u);
    UseRealClock();
}

TEST(Clock, VirtualClockWrapsAround) {
    UseVirtualClock(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, which 32 bits cut to 0x10.
    AdvanceVirtualClock(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    UseRealClock();
}

TEST(Clock, RealClockNeverGoesBack) {
    DWORD before = timeGetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The signed view of the unsigned difference holds across a wrap: from 0xFFFFFFFF to 1 gives
    // 2, while a step back gives a negative number.
    EXPECT_GE(static_cast<int32_t>(timeGetTime() - before), 1);
}

// Guards fired, which the timer callback and the test both use. testThread needs no lock because
// it is set before the timer starts.
std::mutex firedLock;
std::condition_variable firedSignal;
int fired = 0;
std::atomic<bool> otherThread{false};
std::thread::id testThread;

void CountFiring(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    std::lock_guard<std::mutex> guard(firedLock);
    // The timer passes 1 as user, so fired counts the calls.
    fired += static_cast<int>(user);
    if (std::this_thread::get_id() != testThread) otherThread = true;
    firedSignal.notify_all();
}

TEST(Timer, PeriodicTimerFiresOnItsOwnThreadUntilKilled) {
    testThread = std::this_thread::get_id();
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_GE(caps.wPeriodMin, 1u);
    timeBeginPeriod(caps.wPeriodMin);
    MMRESULT id = timeSetEvent(1, caps.wPeriodMin, CountFiring, 1, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    {
        std::unique_lock<std::mutex> guard(firedLock);
        // The predicate is checked before waiting, so firings that came earlier count and spurious
        // wake-ups do not.
        ASSERT_TRUE(firedSignal.wait_for(guard, std::chrono::seconds(60), [] { return fired >= 3; }))
            << "three firings of the timer";
    }
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
    int afterKill;
    {
        // The lock is released before the sleep; held throughout, it would block a late callback
        // and hide its count.
        std::lock_guard<std::mutex> guard(firedLock);
        afterKill = fired;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard<std::mutex> guard(firedLock);
    EXPECT_EQ(fired, afterKill) << "no firing after timeKillEvent returned";
    EXPECT_TRUE(otherThread);
    timeEndPeriod(caps.wPeriodMin);
}

TEST(Timer, KillingAnUnknownTimerFails) { EXPECT_EQ(timeKillEvent(123456), static_cast<MMRESULT>(TIMERR_NOCANDO)); }

}  // namespace
