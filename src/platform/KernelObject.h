// Inside the platform layer: every HANDLE that CloseHandle closes points to one of these.
#pragma once

#include "platform/win32.h"

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// The calling thread's last error, as GetLastError reports it.
void SetLastErrorCode(DWORD code);
