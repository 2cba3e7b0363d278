// The runtime's current-directory calls. Tests can make the next _getcwd fail.
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/TestHooks.h"
#include "platform/win32.h"

namespace {
std::atomic<bool> failNextGetcwd{false};
}

void FailNextGetcwd() { failNextGetcwd = true; }

char* _getcwd(char* buffer, int size) {
    if (failNextGetcwd.exchange(false)) {
        errno = ENOENT;
        return nullptr;
    }
    if (buffer == nullptr || size <= 0) return nullptr;
    return getcwd(buffer, static_cast<size_t>(size));
}

int _chdir(const char* path) { return chdir(path); }
