// For tests of the music player: while a handler is set, every command string goes to it,
// with its notification window, instead of the music device, and its result is returned.
// An empty function restores the music device.
#pragma once

#include <functional>

#include "platform/mmsystem.h"

typedef std::function<MCIERROR(const char* command, HWND callback)> MciCommandHandler;
void SetMciCommandHandler(MciCommandHandler handler);
