// MessageBoxA: a modal box with one OK button over the owner window. Without a display, and
// under the test driver, the box is printed to stderr instead and answered OK at once.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/TestDriver.h"
#include "platform/SdlWindow.h"
#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {

std::mutex observerLock;
std::function<void(const char*, const char*)> observer;

bool IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool DisplayAvailable() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL gives no current driver until its video is started, so the environment variable that
    // would choose one stands in. With neither, the name is null and counts as not headless.
    if (IsHeadlessDriver(driver != nullptr ? driver : std::getenv("SDL_VIDEODRIVER"))) return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void Observe(const char* caption, const char* text) {
    // The observer is copied under the lock and called after it is released, so an observer that
    // shows another box or replaces itself does not deadlock.
    std::function<void(const char*, const char*)> current;
    {
        std::lock_guard<std::mutex> guard(observerLock);
        current = observer;
    }
    if (current) current(caption, text);
}

}  // namespace

void SetMessageBoxObserver(std::function<void(const char* caption, const char* text)> newObserver) {
    std::lock_guard<std::mutex> guard(observerLock);
    observer = std::move(newObserver);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    const char* shownText = text != nullptr ? text : "";
    const char* shownCaption = caption != nullptr ? caption : "";
    Observe(shownCaption, shownText);
    // Tested before the display, so a scripted run does not block on a modal box even on a
    // desktop.
    if (TestDriverActive()) {
        std::fprintf(stderr, "MessageBox: %s: %s\n", shownCaption, shownText);
        return IDOK;
    }
    // SDL is asked only when there is a display; if it fails, the text still reaches stderr and
    // the caller still gets IDOK.
    if (!DisplayAvailable() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, shownCaption, shownText, SdlWindowOf(owner)) != 0)
        std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
    return IDOK;
}
