// The per-thread last error code of the kernel calls, and CloseHandle.
#include "platform/KernelObject.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

void SetLastErrorCode(DWORD code) { lastError = code; }

DWORD GetLastError() { return lastError; }

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return FALSE;
    delete static_cast<KernelObject*>(handle);
    return TRUE;
}
