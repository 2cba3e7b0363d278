// The application shell: start-up in order, the message loop, the frame step with its
// catch-up ticks, the frame timer and the orderly shutdown.
#include "app/Shell.h"

#include "app/Settings.h"
#include "app/StartupLoader.h"
#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "device/InputDevices.h"
#include "device/SoundBank.h"
#include "device/VertexDeclarations.h"
#include "game/Controls.h"
#include "game/GameState.h"
#include "platform/mmsystem.h"
#include "render/Renderer.h"
#include "storage/Music.h"

// A periodic multimedia timer drives the game: its callback posts WM_USER to the window, the
// message loop dispatches it, and one frame step reads the controls, advances the game and
// renders. The timer's thread and the window's thread share frameRequestPending, which holds back
// further requests until the current step ends. Start-up goes from the mutex through settings,
// window, device, sound, input and game data to the timer, which comes last because a frame step
// uses all of these. Closing stops the timer before releasing them.
HINSTANCE instanceHandle;
HANDLE singleInstanceMutex;
uint32_t frameTimerId;
std::atomic<uint32_t> frameRequestPending;
uint32_t lastFrameTime;

namespace {

const char* const mutexName = "Test of two or more of VMQ starts";
const char* const windowClassName = "Application";
const UINT framePeriodMs = 17;
// Stands in for the elapsed time while lastFrameTime is 0; being below the catch-up limit, it
// gives a single tick.
const uint32_t firstFrameMs = 17;
const uint32_t catchUpAboveMs = 30;
const uint32_t catchUpTickMs = 16;

void ReleaseSingleInstanceMutex() {
    ReleaseMutex(singleInstanceMutex);
    CloseHandle(singleInstanceMutex);
    singleInstanceMutex = nullptr;
}

void RegisterWindowClass() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instanceHandle;
    windowClass.hIcon = LoadIconA(instanceHandle, "IDI_ICON1");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = windowClassName;
    RegisterClassA(&windowClass);
}

// Creates the 640 x 480 window and the graphics device on it; 0 when the device fails.
int CreateWindowAndDevice(bool fullScreen) {
    DWORD style = fullScreen ? (WS_POPUP | WS_VISIBLE) : (WS_VISIBLE | WS_SYSMENU);
    mainWindow = CreateWindowExA(0, windowClassName, windowClassName, style, 0, 0, 640, 480, nullptr, nullptr,
                                 instanceHandle, nullptr);
    if (!fullScreen) return InitDirect3DWindowed(mainWindow);
    if (InitDirect3DFullscreen(mainWindow, 640, 480, D3DFMT_X8R8G8B8) == 0) return 0;
    ShowCursor(FALSE);
    return 1;
}

int RunMessageLoop() {
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return 0;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            // The queue was just found empty, so the thread sleeps until a new message arrives
            // instead of spinning between frame requests.
            WaitMessage();
        }
    }
}

// On WM_CLOSE: music, timer, resources, then the window, whose WM_DESTROY ends the loop.
void CloseGame(HWND window) {
    if (musicFileCount > 0) CloseMusic();
    StopFrameTimer();
    ReleaseGameResources();
    DestroyWindow(window);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    instanceHandle = instance;
    singleInstanceMutex = CreateMutexA(nullptr, TRUE, mutexName);
    // Read right after CreateMutexA, which returns a handle even when the name already exists;
    // another API call in between could overwrite the code.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxA(mainWindow, "This game has already started", "Error", MB_OK);
        ReleaseSingleInstanceMutex();
        return 0;
    }
    RegisterWindowClass();
    bool fullScreen = ReadSettings() == 1;
    if (CreateWindowAndDevice(fullScreen) == 0) return 0;
    // A failed sound bank does not end the start-up: the flag becomes 0, and InitGame then skips
    // the waves and the two loops.
    soundAvailable = soundBank.Init(mainWindow) != 0 ? 1 : 0;
    if (inputDevices.Init(instanceHandle, mainWindow) == 0) return 0;
    if (InitGame() == 0) return 0;
    if (StartFrameTimer() == 0) {
        // Without frame requests the game could never move: say so and close in order.
        MessageBoxA(mainWindow, "Cannot start the frame timer", "Error", MB_OK);
        CloseGame(mainWindow);
        return 0;
    }
    return RunMessageLoop();
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_USER:
            RunFrameStep();
            break;
        case MM_MCINOTIFY:
            WakeMusicThread();
            break;
        case WM_CLOSE:
            CloseGame(window);
            // Returns without DefWindowProcA, which would destroy the window on WM_CLOSE;
            // CloseGame has already done that.
            return 1;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

uint32_t RunFrameStep() {
    if (resetFrameClock == 1) {
        resetFrameClock = 0;
        // Time that passed before the reset is dropped: elapsed comes out near 0 and no catch-up
        // tick runs for it.
        lastFrameTime = timeGetTime();
    }
    uint32_t elapsed = lastFrameTime == 0 ? firstFrameMs : timeGetTime() - lastFrameTime;
    lastFrameTime = timeGetTime();
    ReadControls();
    StepGame();
    uint32_t ticks = 1;
    // Time above 30 ms is worked off in 16 ms ticks: an elapsed 50 gives extra ticks at 50 and 34,
    // stops at 18, and the step returns 3.
    for (; elapsed > catchUpAboveMs; elapsed -= catchUpTickMs) {
        StepGame();
        ++ticks;
    }
    RenderFrame();
    // Cleared only after rendering, so timer periods that pass during a slow step queue nothing;
    // the next step's elapsed time covers them.
    frameRequestPending = 0;
    return ticks;
}

int StartFrameTimer() {
    TIMECAPS caps;
    timeGetDevCaps(&caps, sizeof caps);
    timeBeginPeriod(caps.wPeriodMin);
    frameTimerId = timeSetEvent(framePeriodMs, caps.wPeriodMin, FrameTimerCallback, 0, TIME_PERIODIC);
    return frameTimerId != 0 ? 1 : 0;
}

// On the timer's thread: posts a frame request unless one is still pending.
void FrameTimerCallback(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    uint32_t idle = 0;
    if (frameRequestPending.compare_exchange_strong(idle, 1)) PostMessageA(mainWindow, WM_USER, 0, 0);
}

void StopFrameTimer() {
    if (frameTimerId == 0) return;
    timeKillEvent(frameTimerId);
    frameTimerId = 0;
    TIMECAPS caps;
    timeGetDevCaps(&caps, sizeof caps);
    timeEndPeriod(caps.wPeriodMin);
}

void ReleaseGameResources() {
    if (device != nullptr) {
        // Unbinding drops the device's own reference to the texture before the game textures are
        // released.
        device->SetTexture(0, nullptr);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, 0);
        device->SetRenderState(D3DRS_POINTSCALEENABLE, 0);
    }
    ReleaseGameTextures();
    ReleaseVertexDeclarations();
    ReleaseDirect3D();
    // The mutex goes last, so a second start is refused until the resources are gone.
    ReleaseSingleInstanceMutex();
}
