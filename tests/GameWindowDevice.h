// The game's own window and device for a test, set up as the entry point does: mainWindow
// and the device globals, on a hidden window of the offscreen driver.
#pragma once

#include <gtest/gtest.h>

#include "app/Shell.h"
#include "device/GraphicsDevice.h"

inline void OpenGameWindowDevice() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "GameWindowDeviceTest";
    RegisterClassA(&windowClass);
    mainWindow = CreateWindowExA(0, "GameWindowDeviceTest", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_EQ(InitDirect3DWindowed(mainWindow), 1);
}

inline void CloseGameWindowDevice() {
    ReleaseDirect3D();
    DestroyWindow(mainWindow);
    mainWindow = nullptr;
}
