// A device that hands every call on to the real one and writes down, in order, the calls
// whose order is the renderer's behaviour: the frame's steps, the light's colours, the
// transforms (and the world matrices themselves), the cull mode, z-writing, the mip filter
// and the model subsets drawn (one "model" entry for each run of material changes).
// Install it as `device` only after the textures, models and sprite exist: D3DX keeps the
// real device.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3d9.h"

// Wraps one device and builds a text trace of the calls made through it, which a test compares
// with the list it expects. Each override passes its arguments unchanged to the wrapped device and
// returns that device's result, so rendering goes on as before. The overrides of interest first
// add a short text to calls, and world matrices are also copied to worlds. Both lists only grow
// here, so the entries of several frames follow one another unless the owner clears them.
class RecordingDevice final : public IDirect3DDevice9 {
public:
    explicit RecordingDevice(IDirect3DDevice9* real) : real(real) {}

    // Reference counts belong to the wrapped device. Release never deletes the recorder, so
    // whoever created it must delete it.
    ULONG AddRef() override { return real->AddRef(); }
    ULONG Release() override { return real->Release(); }

    HRESULT SetViewport(const D3DVIEWPORT9* v) override { return real->SetViewport(v); }
    HRESULT GetViewport(D3DVIEWPORT9* v) override { return real->GetViewport(v); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        // Any value other than none or ccw is written as "cull cw".
        if (state == D3DRS_CULLMODE) Note(value == D3DCULL_NONE ? "cull none" : value == D3DCULL_CCW ? "cull ccw" : "cull cw");
        if (state == D3DRS_ZWRITEENABLE) Note(value ? "zwrite on" : "zwrite off");
        return real->SetRenderState(state, value);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override { return real->GetRenderState(state, value); }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
        return real->SetTextureStageState(stage, type, value);
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override {
        return real->GetTextureStageState(stage, type, value);
    }
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override {
        if (type == D3DSAMP_MIPFILTER) Note(value == D3DTEXF_LINEAR ? "mip linear" : "mip none");
        return real->SetSamplerState(sampler, type, value);
    }
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override {
        return real->GetSamplerState(sampler, type, value);
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* e, IDirect3DVertexDeclaration9** d) override {
        return real->CreateVertexDeclaration(e, d);
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* d) override { return real->SetVertexDeclaration(d); }
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** d) override { return real->GetVertexDeclaration(d); }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override {
        return real->CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* shared) override {
        return real->CreateIndexBuffer(length, usage, format, pool, buffer, shared);
    }
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override {
        return real->CreateTexture(width, height, levels, usage, format, pool, texture, shared);
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
        return real->SetStreamSource(stream, buffer, offset, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override { return real->SetIndices(buffer); }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override { return real->SetTexture(stage, texture); }
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9** texture) override { return real->GetTexture(stage, texture); }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT count, UINT start,
                                 UINT primitives) override {
        // Leaves no entry: a model subset shows in the trace through its SetMaterial call.
        return real->DrawIndexedPrimitive(type, base, minIndex, count, start, primitives);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitives, const void* vertices, UINT stride) override {
        Note(type == D3DPT_POINTLIST ? "points" : "strip");
        return real->DrawPrimitiveUP(type, primitives, vertices, stride);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        // Any state other than world or view is written as "projection".
        Note(state == D3DTS_WORLD ? "world" : state == D3DTS_VIEW ? "view" : "projection");
        // Copied by value, so the caller may reuse its matrix. Each "world" entry gets one matrix
        // here, so the third "world" in calls belongs to worlds[2].
        if (state == D3DTS_WORLD) worlds.push_back(*matrix);
        return real->SetTransform(state, matrix);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
        return real->GetTransform(state, matrix);
    }
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override {
        char text[64];
        // Only the red components are written, rounded to one decimal: diffuse 0.6 and ambient 1.7
        // give "light 0.6 1.7". Colours that differ only in green or blue give the same entry.
        std::snprintf(text, sizeof text, "light %.1f %.1f", light->Diffuse.r, light->Ambient.r);
        Note(text);
        return real->SetLight(index, light);
    }
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override { return real->GetLight(index, light); }
    HRESULT LightEnable(DWORD index, BOOL enable) override {
        Note(enable ? "light on" : "light off");
        return real->LightEnable(index, enable);
    }
    HRESULT SetMaterial(const D3DMATERIAL9* material) override {
        // Adds an entry only when the last one is not already "model". Three materials in a row
        // give one entry, while a "world" between two of them gives "model", "world", "model".
        // Calls that leave no entry, such as SetTexture, do not break the run.
        if (calls.empty() || calls.back() != "model") calls.push_back("model");
        return real->SetMaterial(material);
    }
    HRESULT GetMaterial(D3DMATERIAL9* material) override { return real->GetMaterial(material); }
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override {
        Note("clear");
        return real->Clear(count, rects, flags, color, z, stencil);
    }
    HRESULT BeginScene() override {
        // Noted before the call is passed on, so a BeginScene that fails still leaves its "begin".
        Note("begin");
        return real->BeginScene();
    }
    HRESULT EndScene() override {
        Note("end");
        return real->EndScene();
    }
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty) override {
        Note("present");
        return real->Present(source, dest, window, dirty);
    }

    std::vector<std::string> calls;
    std::vector<D3DMATRIX> worlds;  // every world transform, in order

private:
    // Stores its own copy of the text, so SetLight may pass a local buffer.
    void Note(const std::string& call) { calls.push_back(call); }

    // Borrowed: the constructor takes no reference and there is no destructor to drop one, so this
    // device must outlive every call made through the recorder.
    IDirect3DDevice9* real;
};
