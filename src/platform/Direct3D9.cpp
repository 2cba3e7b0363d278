// The Direct3D 9 object: one adapter whose desktop mode is X8R8G8B8 and whose HAL and
// reference devices both draw through the same GL device.
#include "platform/Direct3DDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/d3d9.h"

namespace {

// The software device type is not offered; the methods that take a type refuse it.
bool KnownDeviceType(D3DDEVTYPE type) { return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF; }

class Direct3D9 final : public RefCounted<IDirect3D9> {
public:
    // The answer is fixed and does not depend on the real desktop: 640 x 480 at 60 Hz.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (D3dCallFails(D3dCall::GetAdapterDisplayMode) || adapter != 0 || mode == nullptr)
            return D3DERR_INVALIDCALL;
        *mode = {640, 480, 60, D3DFMT_X8R8G8B8};
        return S_OK;
    }

    // Accepts two uses only: a D24S8 depth-stencil surface, and a plain texture in A8R8G8B8 or
    // X8R8G8B8. The usage is compared as a whole, so a texture asked for with any extra flag, such
    // as a render target, is refused.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (D3dCallFails(D3dCall::CheckDeviceFormat) || adapter != 0 || !KnownDeviceType(type))
            return D3DERR_NOTAVAILABLE;
        if (adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
        bool depthStencil = usage == D3DUSAGE_DEPTHSTENCIL && resourceType == D3DRTYPE_SURFACE &&
                            checkFormat == D3DFMT_D24S8;
        bool texture = usage == 0 && resourceType == D3DRTYPE_TEXTURE &&
                       (checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8);
        return depthStencil || texture ? S_OK : D3DERR_NOTAVAILABLE;
    }

    // Exactly one combination matches: X8R8G8B8 for the adapter and the render target, with D24S8
    // for depth and stencil.
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
        if (D3dCallFails(D3dCall::CheckDepthStencilMatch) || adapter != 0 || !KnownDeviceType(type))
            return D3DERR_NOTAVAILABLE;
        bool match = adapterFormat == D3DFMT_X8R8G8B8 && renderTargetFormat == D3DFMT_X8R8G8B8 &&
                     depthStencilFormat == D3DFMT_D24S8;
        return match ? S_OK : D3DERR_NOTAVAILABLE;
    }

    // The behaviour flags are ignored. The output is set to null before the checks, so a failed
    // call leaves no stale device, and a device that Create cannot make is reported as not
    // available.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                         D3DPRESENT_PARAMETERS* presentParams, IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (D3dCallFails(D3dCall::CreateDevice) || adapter != 0 || !KnownDeviceType(type) ||
            presentParams == nullptr)
            return D3DERR_NOTAVAILABLE;
        *device = Direct3DDevice::Create(focusWindow, *presentParams);
        return *device != nullptr ? S_OK : D3DERR_NOTAVAILABLE;
    }

    // Unlike the other queries, this one does not ask the fault hook, so it fails only for bad
    // arguments. The point size limit comes from the device class; the rest is fixed or repeats
    // the arguments.
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
        if (adapter != 0 || !KnownDeviceType(type) || caps == nullptr) return D3DERR_INVALIDCALL;
        *caps = {type, adapter, 8192, 8192, Direct3DDevice::MaxPointSize()};
        return S_OK;
    }
};

}  // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    // The version must be exactly the one in the header; any other gives null, as does the fault
    // hook. The caller owns the returned object and releases it.
    if (D3dCallFails(D3dCall::Direct3DCreate9) || sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new Direct3D9();
}
