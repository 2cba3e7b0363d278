// The window thread's message queue on SDL's event queue. Posted messages are SDL user
// events, so any thread may post; the close box of a window arrives as WM_CLOSE, and so
// does an interrupt or termination signal (to the oldest window), so that the game closes
// in order. A change of a window's focus is taken note of (the keyboard reads the game
// window's focus); other SDL events (keys, mouse) only update SDL's own state. Neither is a
// message.
#include "platform/SdlWindow.h"
#include "platform/TestDriver.h"
#include "platform/mmsystem.h"

namespace {

Uint32 MessageEventType() {
    static const Uint32 type = [] {
        EnsureSdlEvents();
        return SDL_RegisterEvents(1);
    }();
    return type;
}

bool ToMessage(const SDL_Event& event, MSG* msg) {
    *msg = MSG{};
    msg->time = timeGetTime();
    if (event.type == MessageEventType()) {
        msg->hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(event.user.windowID));
        msg->message = static_cast<UINT>(event.user.code);
        msg->wParam = reinterpret_cast<WPARAM>(event.user.data1);
        msg->lParam = reinterpret_cast<LPARAM>(event.user.data2);
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        msg->hwnd = WindowOfSdlId(event.window.windowID);
        msg->message = WM_CLOSE;
        return msg->hwnd != nullptr;
    }
    if (event.type == SDL_QUIT) {
        msg->hwnd = FirstWindow();
        msg->message = WM_CLOSE;
        return msg->hwnd != nullptr;
    }
    return false;
}

}  // namespace

// The game reads any message of any window; the filters are not used.
BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeFlags) {
    MessageEventType();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        bool isMessage = ToMessage(event, msg);
        if (!isMessage || (removeFlags & PM_REMOVE)) SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (event.type == SDL_WINDOWEVENT) FollowWindowFocus(event.window);
        if (!isMessage) continue;
        if (msg->message == WM_QUIT && TestDriverActive()) TestDriverRunEnds();
        return TRUE;
    }
    return FALSE;
}

BOOL WaitMessage() {
    if (TestDriverActive() && FireVirtualTimer()) return TRUE;
    MessageEventType();
    SDL_WaitEvent(nullptr);
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    WNDPROC proc = WindowProcOf(msg->hwnd);
    if (proc == nullptr) return 0;
    bool frameStep = msg->message == WM_USER && TestDriverActive();
    if (frameStep) TestDriverFrameStepStarts();
    LRESULT result = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (frameStep) TestDriverFrameStepEnded(msg->hwnd);
    return result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SDL_Event event{};
    event.type = MessageEventType();
    event.user.windowID = static_cast<Uint32>(reinterpret_cast<uintptr_t>(window));
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(wParam);
    event.user.data2 = reinterpret_cast<void*>(lParam);
    return SDL_PushEvent(&event) == 1 ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
