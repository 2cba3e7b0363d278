// Graphics device set-up, windowed and full screen: every failure shows its one message and
// returns 0; the device falls back from hardware to software vertex processing to the
// reference device; release clears every global.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/GraphicsDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/TestHooks.h"

namespace {

// One planned failure, handed to FailD3dCall. The count decides how far the device fallback gets:
// CreateDevice failing twice still ends on the reference device, failing three times leaves no
// device at all.
struct Fault {
    D3dCall call;
    unsigned skip, count;
};

class GraphicsDeviceSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        // The observer holds this fixture's address and stores each box as "caption: text", the
        // form the expectations compare with. TearDown has to remove it before the fixture is
        // destroyed.
        SetMessageBoxObserver([this](const char* caption, const char* text) {
            boxes.push_back(std::string(caption) + ": " + text);
        });
    }

    void TearDown() override {
        // Runs after tests that have already released or whose set-up failed part way, so
        // ReleaseDirect3D must cope with globals that are null.
        ReleaseDirect3D();
        ClearD3dFaults();
        SetMessageBoxObserver(nullptr);
    }

    // Plants the faults, runs one set-up and returns its result. The faults are cleared before
    // returning, so that one left unused by this run can't fail a call of the next.
    int Run(bool windowed, const std::vector<Fault>& faults) {
        for (const Fault& fault : faults) FailD3dCall(fault.call, fault.skip, fault.count);
        int result = windowed ? InitDirect3DWindowed(nullptr) : InitDirect3DFullscreen(nullptr, 640, 480, D3DFMT_X8R8G8B8);
        ClearD3dFaults();
        return result;
    }

    std::vector<std::string> boxes;
};

struct FailureCase {
    const char* name;
    std::vector<Fault> faults;
    const char* windowedText;
    const char* fullScreenText;  // null: the full-screen set-up goes on
};

// The same faults run through both set-ups, whose messages differ in places. The two checks need a
// count of 2 because a refusal for the hardware device alone is survived by trying the reference
// device.
const FailureCase kFailures[] = {
    {"no Direct3D object", {{D3dCall::Direct3DCreate9, 0, 1}}, "Cannot create Direct3D9 object",
     "Cannot create Direct3D9 object"},
    {"no display mode", {{D3dCall::GetAdapterDisplayMode, 0, 1}}, "Cannot get displaymode", nullptr},
    {"no D24S8 even on the reference device", {{D3dCall::CheckDeviceFormat, 0, 2}}, "Cannot use this device",
     "Cannot use stencilbuffer"},
    {"no depth match even on the reference device", {{D3dCall::CheckDepthStencilMatch, 0, 2}},
     "Cannot use depth & stencilbuffer", "Cannot use stencilbuffer"},
    {"no device of any kind", {{D3dCall::CreateDevice, 0, 3}}, "Cannot create D3DDevice", "Cannot create D3DDevice"},
    {"viewport refused", {{D3dCall::SetViewport, 0, 1}}, "Cannot set viewport", "Cannot set viewport"},
    {"Z enable refused", {{D3dCall::SetRenderState, 0, 1}}, "Cannot set Zbuffer", nullptr},
    {"no sprite", {{D3dCall::CreateSprite, 0, 1}}, "Cannot create sprite object", "Cannot use sprite"},
    {"no GDI font", {{D3dCall::CreateFontA, 0, 1}}, "Cannot create font", "Cannot use font"},
    {"no font object", {{D3dCall::CreateFont, 0, 1}}, "Cannot create font object", "Cannot use font"},
};

}  // namespace

TEST_F(GraphicsDeviceSetUp, EachFailureShowsItsOneMessage) {
    for (const FailureCase& c : kFailures) {
        for (bool windowed : {true, false}) {
            // The boxes pile up over the whole test, so each run must start from an empty list.
            boxes.clear();
            const char* text = windowed ? c.windowedText : c.fullScreenText;
            int result = Run(windowed, c.faults);
            // Releases before the next pass sets up again; the checks below need only the result
            // and the boxes.
            ReleaseDirect3D();
            std::string where = std::string(c.name) + (windowed ? ", windowed" : ", full screen");
            if (text == nullptr) {
                EXPECT_EQ(result, 1) << where;
                EXPECT_TRUE(boxes.empty()) << where;
            } else {
                EXPECT_EQ(result, 0) << where;
                // Comparing the whole list catches a second message as well as a wrong one.
                EXPECT_EQ(boxes, std::vector<std::string>{std::string("Error: ") + text}) << where;
            }
        }
    }
}

TEST_F(GraphicsDeviceSetUp, WindowedDeviceTakesTheClientSize) {
    ASSERT_EQ(Run(true, {}), 1);
    EXPECT_TRUE(boxes.empty());
    // An assertion that ends the test, because the device is dereferenced further down.
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(presentParams.BackBufferWidth, 640u);
    EXPECT_EQ(presentParams.BackBufferHeight, 480u);
    EXPECT_EQ(presentParams.Windowed, TRUE);
    EXPECT_EQ(presentParams.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(viewport.Height, 480u);
    EXPECT_FLOAT_EQ(viewport.MaxZ, 1.0f);
    EXPECT_EQ(deviceCaps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_GE(deviceCaps.MaxPointSize, 1.0f);
    EXPECT_NE(sprite, nullptr);
    EXPECT_NE(font, nullptr);
    EXPECT_NE(gdiFont, nullptr);
    // Starts at 0, which is D3DZB_FALSE, so the check can't pass unless GetRenderState really
    // wrote the enabled state.
    DWORD zEnable = 0;
    device->GetRenderState(D3DRS_ZENABLE, &zEnable);
    EXPECT_EQ(zEnable, static_cast<DWORD>(D3DZB_TRUE));
}

TEST_F(GraphicsDeviceSetUp, FullScreenDeviceHasTheAskedSize) {
    ASSERT_EQ(Run(false, {}), 1);
    EXPECT_EQ(presentParams.Windowed, FALSE);
    EXPECT_EQ(presentParams.BackBufferWidth, 640u);
    EXPECT_EQ(presentParams.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(viewport.Height, 480u);
}

TEST_F(GraphicsDeviceSetUp, FallsBackToTheReferenceDevice) {
    // Two failed creations: hardware and software vertex processing on the HAL.
    ASSERT_EQ(Run(true, {{D3dCall::CreateDevice, 0, 2}}), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(deviceCaps.DeviceType, D3DDEVTYPE_REF);
    // The capabilities must have been read from the device that was finally made, not left empty
    // after the failed attempts.
    EXPECT_GE(deviceCaps.MaxPointSize, 1.0f);
}

TEST_F(GraphicsDeviceSetUp, MissingHardwareDepthStencilStillTriesTheHardwareDevice) {
    // A count of 1 refuses only the first format check; the second passes, and device creation
    // still begins with the hardware type.
    ASSERT_EQ(Run(true, {{D3dCall::CheckDeviceFormat, 0, 1}}), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(deviceCaps.DeviceType, D3DDEVTYPE_HAL);
}

TEST_F(GraphicsDeviceSetUp, ReleaseClearsEveryObject) {
    ASSERT_EQ(Run(true, {}), 1);
    ReleaseDirect3D();
    EXPECT_EQ(direct3D, nullptr);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(gdiFont, nullptr);
    // TearDown then adds a third call.
    ReleaseDirect3D();  // a second release finds nothing to do
}
