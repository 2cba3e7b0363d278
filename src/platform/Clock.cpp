// timeGetTime: a steady millisecond clock as an unsigned 32-bit value that wraps around.
// Tests and the test driver may put a virtual clock in its place, which moves only when told.
#include <atomic>
#include <chrono>

#include "platform/TestHooks.h"
#include "platform/mmsystem.h"

namespace {
std::atomic<bool> virtualClockOn{false};
std::atomic<uint32_t> virtualClockMs{0};
}  // namespace

void UseVirtualClock(uint32_t startMs) {
    virtualClockMs = startMs;
    virtualClockOn = true;
}

void AdvanceVirtualClock(uint32_t ms) { virtualClockMs += ms; }

void UseRealClock() { virtualClockOn = false; }

DWORD timeGetTime() {
    if (virtualClockOn) return virtualClockMs;
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
