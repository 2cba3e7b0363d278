// The kinds of draw: what of a draw's state decides the GL program and the output, sampler
// and vertex-input states it is drawn with. The software renderer compiles code of its own for
// each such kind at the first draw of it, tens of milliseconds when its shader cache does not
// hold the code yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Direct3DOpaqueDraws.h"
#include "platform/Direct3DState.h"

// The vertex inputs besides the position, in this order and packed: the layouts the game's
// declarations have.
constexpr uint8_t kNormalBit = 1, kColorBit = 2, kTexcoordBit = 4, kOtherLayout = 0x80;

enum class KindTexture : uint8_t {
    None,
    NoAlpha,    // X8R8G8B8: alpha reads as one
    WithAlpha,  // A8R8G8B8
};

// The defaults are the states the game sets once at start-up and keeps.
struct DrawKind {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;  // drawn from index and vertex buffers, else from memory
    uint8_t inputs = 0;
    KindTexture texture = KindTexture::None;
    FragmentAlpha alpha = FragmentAlpha::Any;  // of its fragments, as AlphaOfFragments finds it
    uint8_t lights = 1;   // directional lights enabled
    DWORD lighting = TRUE, zEnable = D3DZB_TRUE, zFunc = D3DCMP_LESSEQUAL, zWrite = TRUE, cull = D3DCULL_NONE;
    DWORD blend = TRUE, srcBlend = D3DBLEND_SRCALPHA, destBlend = D3DBLEND_INVSRCALPHA;
    DWORD alphaTest = TRUE, alphaFunc = D3DCMP_GREATEREQUAL, alphaRef = 1, pointSprite = TRUE;
    DWORD colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_DIFFUSE;
    DWORD alphaOp = D3DTOP_MODULATE, alphaArg1 = D3DTA_TEXTURE, alphaArg2 = D3DTA_CURRENT;
    DWORD addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
    DWORD magFilter = D3DTEXF_POINT, minFilter = D3DTEXF_POINT, mipFilter = D3DTEXF_NONE;
    bool operator==(const DrawKind&) const = default;
};

// The state must have a vertex declaration.
DrawKind KindOf(const PipelineState& state, D3DPRIMITIVETYPE type, FragmentAlpha alpha, bool indexed);

// The kind as the initializer of a DrawKind, naming the fields that differ from the defaults.
std::string KindText(const DrawKind& kind);

// The kinds one device has drawn. A kind drawn for the first time counts in FirstDrawsOfAKind
// (TestHooks.h) and, in a frame step of the test driver, is reported.
class DrawnKinds {
public:
    void Note(const DrawKind& kind);

private:
    std::vector<DrawKind> drawn;
    size_t last = 0;  // consecutive draws are mostly of one kind
};
