// The kinds of draw: what of a draw's state decides the GL program and the output, sampler
// and vertex-input states it is drawn with. The software renderer compiles code of its own for
// each such kind at the first draw of it, tens of milliseconds when its shader cache does not
// hold the code yet, so the device draws every kind the game's frames use once when it is made,
// aside, and a race does not wait for a compile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The fields of a DrawKind that are one state of the device each, where the state is kept, in
// the order DrawKind declares them.
enum class StateTable : uint8_t { Render, Stage, Sampler };
struct KindStateField {
    const char* name;
    DWORD DrawKind::*field;
    StateTable table;
    DWORD index;  // in its table of the pipeline state (stage and sampler 0)
};
inline constexpr KindStateField kKindStateFields[] = {
    {"lighting", &DrawKind::lighting, StateTable::Render, D3DRS_LIGHTING},
    {"zEnable", &DrawKind::zEnable, StateTable::Render, D3DRS_ZENABLE},
    {"zFunc", &DrawKind::zFunc, StateTable::Render, D3DRS_ZFUNC},
    {"zWrite", &DrawKind::zWrite, StateTable::Render, D3DRS_ZWRITEENABLE},
    {"cull", &DrawKind::cull, StateTable::Render, D3DRS_CULLMODE},
    {"blend", &DrawKind::blend, StateTable::Render, D3DRS_ALPHABLENDENABLE},
    {"srcBlend", &DrawKind::srcBlend, StateTable::Render, D3DRS_SRCBLEND},
    {"destBlend", &DrawKind::destBlend, StateTable::Render, D3DRS_DESTBLEND},
    {"alphaTest", &DrawKind::alphaTest, StateTable::Render, D3DRS_ALPHATESTENABLE},
    {"alphaFunc", &DrawKind::alphaFunc, StateTable::Render, D3DRS_ALPHAFUNC},
    {"alphaRef", &DrawKind::alphaRef, StateTable::Render, D3DRS_ALPHAREF},
    {"pointSprite", &DrawKind::pointSprite, StateTable::Render, D3DRS_POINTSPRITEENABLE},
    {"colorOp", &DrawKind::colorOp, StateTable::Stage, D3DTSS_COLOROP},
    {"colorArg1", &DrawKind::colorArg1, StateTable::Stage, D3DTSS_COLORARG1},
    {"colorArg2", &DrawKind::colorArg2, StateTable::Stage, D3DTSS_COLORARG2},
    {"alphaOp", &DrawKind::alphaOp, StateTable::Stage, D3DTSS_ALPHAOP},
    {"alphaArg1", &DrawKind::alphaArg1, StateTable::Stage, D3DTSS_ALPHAARG1},
    {"alphaArg2", &DrawKind::alphaArg2, StateTable::Stage, D3DTSS_ALPHAARG2},
    {"addressU", &DrawKind::addressU, StateTable::Sampler, D3DSAMP_ADDRESSU},
    {"addressV", &DrawKind::addressV, StateTable::Sampler, D3DSAMP_ADDRESSV},
    {"magFilter", &DrawKind::magFilter, StateTable::Sampler, D3DSAMP_MAGFILTER},
    {"minFilter", &DrawKind::minFilter, StateTable::Sampler, D3DSAMP_MINFILTER},
    {"mipFilter", &DrawKind::mipFilter, StateTable::Sampler, D3DSAMP_MIPFILTER},
};
// Every field from `lighting` on is a state of the table.
static_assert(sizeof(DrawKind) == offsetof(DrawKind, lighting) + std::size(kKindStateFields) * sizeof(DWORD));

// The state must have a vertex declaration.
DrawKind KindOf(const PipelineState& state, D3DPRIMITIVETYPE type, FragmentAlpha alpha, bool indexed);

// The kind as the initializer of a DrawKind, naming the fields that differ from the defaults.
std::string KindText(const DrawKind& kind);

// Every kind the game's frames draw, found by drawing every screen and whole races and replays.
const std::vector<DrawKind>& GameDrawKinds();

// The kinds one device has drawn. A kind drawn for the first time counts in FirstDrawsOfAKind
// (TestHooks.h) and, in a frame step of the test driver, is reported.
class DrawnKinds {
public:
    void Note(const DrawKind& kind);

private:
    std::vector<DrawKind> drawn;
    size_t last = 0;  // consecutive draws are mostly of one kind
};
