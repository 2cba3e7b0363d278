// Named mutexes across processes: an exclusive flock on a lock file named after the mutex,
// in $XDG_RUNTIME_DIR or else the temporary folder. A second opener of the same name, in
// this process or another, finds the lock taken and gets ERROR_ALREADY_EXISTS.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/KernelObject.h"

namespace {

class NamedMutex : public KernelObject {
public:
    explicit NamedMutex(int fd) : fd(fd) {}
    ~NamedMutex() override { close(fd); }
    bool TryLock() {
        owned = flock(fd, LOCK_EX | LOCK_NB) == 0;
        return owned;
    }
    bool Unlock() {
        if (!owned) return false;
        owned = false;
        return flock(fd, LOCK_UN) == 0;
    }

private:
    int fd;
    bool owned = false;
};

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') return runtime;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : temp.string();
}

// Letters and digits of the name are kept; everything else becomes '_'.
std::string LockFileName(const char* name) {
    std::string file = "vmq-mutex-";
    for (const char* c = name; *c != '\0'; ++c)
        file += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return file + ".lock";
}

}  // namespace

// The game always asks for initial ownership: the handle that creates the mutex holds the
// lock until ReleaseMutex or CloseHandle, and that lock is what marks the name as existing.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, LPCSTR name) {
    std::string path = LockFolder() + "/" + LockFileName(name != nullptr ? name : "");
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto* mutex = new NamedMutex(fd);
    bool taken = mutex->TryLock();
    SetLastErrorCode(taken ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return mutex;
}

BOOL ReleaseMutex(HANDLE mutex) {
    if (mutex == nullptr) return FALSE;
    return static_cast<NamedMutex*>(static_cast<KernelObject*>(mutex))->Unlock() ? TRUE : FALSE;
}
