// The executable's full path and the runtime's split of a path into its parts. Linux has
// no drives: the drive part is always empty and the folder ends with '/'.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/KernelObject.h"
#include "platform/TestHooks.h"

namespace {
std::atomic<bool> failNextModuleFileName{false};
std::string reportedModulePath;  // empty: the running executable's own

// Copies [begin, end) into out (of the given capacity) when out is given, cutting it short.
void CopyPart(const char* begin, const char* end, char* out, size_t capacity) {
    if (out == nullptr) return;
    size_t length = static_cast<size_t>(end - begin);
    if (length >= capacity) length = capacity - 1;
    std::memcpy(out, begin, length);
    out[length] = '\0';
}
}  // namespace

void FailNextModuleFileName() { failNextModuleFileName = true; }
void ReportModulePath(const std::string& path) { reportedModulePath = path; }

DWORD GetModuleFileNameA(HINSTANCE, LPSTR fileName, DWORD size) {
    if (failNextModuleFileName.exchange(false) || fileName == nullptr || size == 0) {
        SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    char path[4096];
    ssize_t length = reportedModulePath.empty()
                         ? readlink("/proc/self/exe", path, sizeof path - 1)
                         : static_cast<ssize_t>(reportedModulePath.copy(path, sizeof path - 1));
    if (length <= 0) {
        SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // A path that does not fit is cut short and the buffer's size returned, as on Windows.
    CopyPart(path, path + length, fileName, size);
    bool cut = static_cast<DWORD>(length) >= size;
    SetLastErrorCode(cut ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return cut ? size : static_cast<DWORD>(length);
}

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    const char* end = path + std::strlen(path);
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    const char* dot = std::strrchr(name, '.');
    const char* extension = dot != nullptr ? dot : end;
    CopyPart(path, path, drive, _MAX_DRIVE);
    CopyPart(path, name, dir, _MAX_DIR);
    CopyPart(name, extension, fname, _MAX_FNAME);
    CopyPart(extension, end, ext, _MAX_EXT);
}
