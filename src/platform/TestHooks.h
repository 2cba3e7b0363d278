// Hooks through which tests watch the platform layer and make its calls fail. The game
// never calls these; without them every service behaves as it does for a player.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Called with the caption and text of every message box, before it is shown.
// An empty function removes the observer.
void SetMessageBoxObserver(std::function<void(const char* caption, const char* text)> observer);

// The next _getcwd call fails once (as the runtime's does when the directory is gone).
void FailNextGetcwd();

// The next GetModuleFileNameA call fails once.
void FailNextModuleFileName();

// The millisecond clock: a virtual clock that only moves when told, or the real one.
void UseVirtualClock(uint32_t startMs);
void AdvanceVirtualClock(uint32_t ms);
void UseRealClock();

// The graphics device registers here how to read the presented 640 x 480 back buffer as
// RGB bytes, top row first; the test driver's screenshots use it. An empty function
// removes the reader.
typedef std::function<bool(std::vector<uint8_t>& rgb640x480)> BackBufferReader;
void SetBackBufferReader(BackBufferReader reader);
