#include "platform/FolderFrame.h"

#include <mutex>

#include "platform/win32.h"

namespace {
// Recursive: a frame's work may open another frame on the same thread.
std::recursive_mutex& DirectoryLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

FolderFrame::FolderFrame(const char* folder) : savedDirectory{}, entered(false) {
    DirectoryLock().lock();
    if (_getcwd(savedDirectory, sizeof savedDirectory) == nullptr) return;
    entered = true;
    // A missing folder is no error: the work then happens in the current directory.
    if (folder != nullptr) (void)_chdir(folder);
}

FolderFrame::~FolderFrame() {
    if (entered) (void)_chdir(savedDirectory);
    DirectoryLock().unlock();
}
