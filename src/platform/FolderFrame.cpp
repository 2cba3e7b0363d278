#include "platform/FolderFrame.h"

#include <unistd.h>

#include <mutex>

namespace {
// Recursive: a frame's work may open another frame on the same thread.
std::recursive_mutex& DirectoryLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

FolderFrame::FolderFrame(const char* folder) : savedDirectory{}, entered(false) {
    DirectoryLock().lock();
    if (getcwd(savedDirectory, sizeof savedDirectory) == nullptr) return;
    entered = true;
    // A missing folder is no error: the work then happens in the current directory.
    if (folder != nullptr) (void)!chdir(folder);
}

FolderFrame::~FolderFrame() {
    if (entered) (void)!chdir(savedDirectory);
    DirectoryLock().unlock();
}
