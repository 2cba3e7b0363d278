// Inside the platform layer: the test driver. When the environment variable
// VMQ_TEST_SCRIPT names a script, the run takes its clock, its keyboard and controller and
// its message-box answers from the script; without it nothing here has any effect.
//
// Script lines, one command each, '#' starts a comment; F counts frame steps from 1 and a
// command acts at the start of frame step F, before the controls are read:
//   key F down|up CODE          a DirectInput key code goes down or up
//   pad F button N down|up      a controller (attached from the start) changes a button
//   pad F axis x|y VALUE        ... or an axis, in the range the game set
//   shot F FILE.png             after frame step F the back buffer is written to FILE.png
//   quit F                      after frame step F, WM_CLOSE is posted to the window
//   pace F                      from frame step F on, each frame step ends only once the
//                               audio device has mixed a whole buffer of the sound it set
//   counts F                    after frame step F, prints "counts F: resident-kb R
//                               heap-in-use-kb H heap-free-kb E textures T vertex-buffers V
//                               index-buffers I declarations D sound-buffers S" to stderr (the
//                               resident memory, the heap's bytes in use and its free bytes,
//                               resident or given back, the layer's live objects); a script with this
//                               command also prints "counts exit: ..." once the process has
//                               released everything at its end
//   sleep F MS                  after frame step F, waits MS milliseconds of real time
//                               (files named by the clock, such as replays, get apart)
//   seed S                      at start-up (no frame step; once at most), the wall clock's
//                               seconds the game seeds its random generator from read S
//                               (0 to 4294967295): the computer car, the scenery drawn from
//                               the generator and the replay camera repeat from run to run
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

// True when a test script runs this process.
bool TestDriverActive();

// The message queue tells the driver when a frame step (a dispatched WM_USER) starts and ends.
void TestDriverFrameStepStarts();
void TestDriverFrameStepEnded(HWND window);

// The device draws a kind of draw for the first time (see Direct3DDrawKinds.h): in a frame
// step, the driver prints "first draw of a kind in frame step F: KIND" to stderr.
void TestDriverReportFirstDraw(const std::string& kind);

// The message loop has taken the quit message: the driver prints how the run ended
// ("test driver: N frame steps, T timers running, W windows open") to stderr.
void TestDriverRunEnds();
int RunningTimerCount();  // defined with the timer
int LiveWindowCount();    // defined with the windows

// True when the script fixes the start-up seed, which is then put in `seed`.
bool ScriptedSeed(uint32_t& seed);

// The scripted keyboard (256 bytes, 0x80 while down), in use under the driver and once a
// test has pressed a key, and the scripted controller.
bool ScriptedKeysInUse();
const uint8_t* ScriptedKeyState();
bool ScriptedControllerAttached();
struct ScriptedController {
    int32_t x, y;
    uint8_t buttons[32];
};
const ScriptedController& ScriptedControllerState();

// Under the driver the periodic timer has no thread: when the window thread has nothing
// left to do, the timer fires at once, after the virtual clock moved on by its period.
// Returns false when no timer is set (defined with the timer).
bool FireVirtualTimer();
