// The D3DX sprite: textured screen-space quads in pixels, alpha-blended over the picture with
// no depth test, sampled texel for texel. It draws with a state of its own and leaves the
// device's state as it was.
#include <cmath>

#include "platform/Direct3DDevice.h"
#include "platform/Direct3DFaults.h"
#include "platform/Matrix.h"
#include "platform/d3dx9.h"

namespace {

// The member order must match the offsets in kSpriteElements: position at 0, colour at 12, texture
// coordinates at 16, 24 bytes in all.
struct SpriteVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};

const D3DVERTEXELEMENT9 kSpriteElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// Pixels of the viewport, measured from its top-left corner, onto clip space.
D3DMATRIX PixelProjection(const D3DVIEWPORT9& viewport) {
    // For a 640 x 480 viewport, x = 0 becomes -1 and x = 640 becomes 1, while y = 0 becomes 1 and
    // y = 480 becomes -1. The negative y scale is needed because pixels count downwards and clip
    // space upwards.
    D3DMATRIX m{};
    m._11 = 2.0f / viewport.Width;
    m._22 = -2.0f / viewport.Height;
    m._33 = 1.0f;
    m._41 = -1.0f;
    m._42 = 1.0f;
    m._44 = 1.0f;
    return m;
}

// Draws each quad at once rather than collecting them, so Begin and End only open and close the
// span in which Draw is accepted. They do not touch the device's state.
class Sprite final : public RefCounted<ID3DXSprite> {
public:
    Sprite(Direct3DDevice* device_) : device(device_), link(device_->Link()) {
        declaration = device->NewDeclaration(kSpriteElements);
    }
    ~Sprite() override { declaration->Release(); }

    HRESULT Begin() override {
        // A second Begin without an End between them fails and leaves the first one open.
        if (D3dCallFails(D3dCall::SpriteBegin) || begun || link->surface == nullptr) return D3DERR_INVALIDCALL;
        begun = true;
        return S_OK;
    }

    HRESULT End() override {
        if (!begun) return D3DERR_INVALIDCALL;
        begun = false;
        return S_OK;
    }

    // Scales the quad from its top-left corner, turns it about the centre, then moves it. The
    // centre is subtracted after the scaling, so it counts in scaled pixels: for a picture 64 wide
    // at scale 2, the middle is 64, not 32. A null pointer stands for the whole picture, scale 1,
    // centre 0 or no offset.
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                 D3DCOLOR color) override {
        if (!begun || texture == nullptr || link->surface == nullptr) return D3DERR_INVALIDCALL;
        Texture* image = static_cast<Texture*>(texture);
        // The size of level 0 gives both the default rectangle and the divisor for the texture
        // coordinates.
        const Texture::Level& top = image->levels[0];
        RECT rect = sourceRect != nullptr ? *sourceRect
                                          : RECT{0, 0, static_cast<LONG>(top.width), static_cast<LONG>(top.height)};
        D3DXVECTOR2 scale = scaling != nullptr ? *scaling : D3DXVECTOR2(1.0f, 1.0f);
        D3DXVECTOR2 centre = rotationCenter != nullptr ? *rotationCenter : D3DXVECTOR2(0.0f, 0.0f);
        D3DXVECTOR2 offset = translation != nullptr ? *translation : D3DXVECTOR2(0.0f, 0.0f);
        float cosine = std::cos(rotation), sine = std::sin(rotation);

        // The corners in strip order: top-left, top-right, bottom-left, bottom-right.
        SpriteVertex corners[4];
        const float width = static_cast<float>(rect.right - rect.left);
        const float height = static_cast<float>(rect.bottom - rect.top);
        const float cornerX[4] = {0.0f, width, 0.0f, width}, cornerY[4] = {0.0f, 0.0f, height, height};
        for (int i = 0; i < 4; ++i) {
            float x = cornerX[i] * scale.x - centre.x;
            float y = cornerY[i] * scale.y - centre.y;
            // Counter-clockwise on a screen whose y axis points down.
            float turnedX = x * cosine + y * sine;
            // At 90 degrees a corner at (10, 0) from the centre goes to (0, -10), which is above
            // it on the screen.
            float turnedY = -x * sine + y * cosine;
            corners[i].x = turnedX + centre.x + offset.x;
            corners[i].y = turnedY + centre.y + offset.y;
            corners[i].z = 0.0f;
            corners[i].color = color;
            // Texels become fractions of the picture: a rectangle from 32 to 64 in a texture 128
            // wide runs from u = 0.25 to 0.5. Scaling does not enter here, so a scaled sprite
            // still shows the same texels.
            corners[i].u = (rect.left + cornerX[i]) / top.width;
            corners[i].v = (rect.top + cornerY[i]) / top.height;
        }
        // Four corners make a strip of two triangles. The state travels as an argument, so nothing
        // has to be restored afterwards.
        return device->DrawFromMemory(SpriteState(image), D3DPT_TRIANGLESTRIP, 2, corners, sizeof(SpriteVertex));
    }

private:
    // Starts from a copy of the device's current state and overrides what the quad depends on. A
    // state not named here keeps the value the game has set.
    PipelineState SpriteState(Texture* texture) const {
        PipelineState s = device->State();
        DWORD* rs = s.renderStates;
        rs[D3DRS_LIGHTING] = FALSE;
        rs[D3DRS_ZENABLE] = D3DZB_FALSE;
        rs[D3DRS_ZWRITEENABLE] = FALSE;
        rs[D3DRS_CULLMODE] = D3DCULL_NONE;
        rs[D3DRS_ALPHATESTENABLE] = FALSE;
        rs[D3DRS_ALPHABLENDENABLE] = TRUE;
        rs[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
        rs[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
        DWORD* stage = s.stageStates;
        // Colour and alpha are the texel times the draw colour: opaque white shows the picture
        // unchanged, and a lower alpha fades it.
        stage[D3DTSS_COLOROP] = D3DTOP_MODULATE;
        stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
        stage[D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
        stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage[D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
        DWORD* sampling = s.samplerStates;
        sampling[D3DSAMP_ADDRESSU] = D3DTADDRESS_CLAMP;
        sampling[D3DSAMP_ADDRESSV] = D3DTADDRESS_CLAMP;
        sampling[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampling[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampling[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        // The corners are already in pixels, so only the projection may transform them.
        s.world = s.view = IdentityMatrix();
        // Taken from the viewport at the time of the draw, so a changed viewport moves and scales
        // the sprites with it.
        s.projection = PixelProjection(s.viewport);
        s.texture = texture;
        s.declaration = declaration;
        return s;
    }

    Direct3DDevice* device;
    std::shared_ptr<GlContextLink> link;
    VertexDeclaration* declaration;
    bool begun = false;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (sprite == nullptr) return D3DERR_INVALIDCALL;
    *sprite = nullptr;
    // The fault hook is asked first, so it sees the call even when the device is null.
    if (D3dCallFails(D3dCall::CreateSprite) || device == nullptr) return D3DERR_INVALIDCALL;
    *sprite = new Sprite(static_cast<Direct3DDevice*>(device));
    return S_OK;
}
