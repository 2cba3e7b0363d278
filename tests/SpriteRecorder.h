// A sprite that records every Draw call of the 2D pass instead of drawing, installed as the
// game's sprite with marker textures in the slots the pass draws from, and the expected
// calls written the way the screen layouts give them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "game/GameState.h"
#include "platform/d3dx9.h"
#include "render/SpritePass.h"

// One Draw call as the sprite received it.
struct SpriteCall {
    IDirect3DTexture9* texture = nullptr;
    std::optional<RECT> cell;
    std::optional<D3DXVECTOR2> scaling;
    std::optional<D3DXVECTOR2> centre;
    float rotation = 0.0f;
    std::optional<D3DXVECTOR2> translation;
    D3DCOLOR colour = 0;
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const D3DXVECTOR2& a, const D3DXVECTOR2& b) { return a.x == b.x && a.y == b.y; }

// Rotations are compared to a millionth of a radian, everything else exactly.
inline bool operator==(const SpriteCall& a, const SpriteCall& b) {
    return a.texture == b.texture && a.cell == b.cell && a.scaling == b.scaling && a.centre == b.centre &&
           std::fabs(a.rotation - b.rotation) <= 1e-6f && a.translation == b.translation && a.colour == b.colour;
}

inline std::ostream& operator<<(std::ostream& out, const SpriteCall& call) {
    out << "{texture " << static_cast<const void*>(call.texture);
    if (call.cell) out << ", cell (" << call.cell->left << ", " << call.cell->top << ")-(" << call.cell->right << ", "
                       << call.cell->bottom << ")";
    if (call.scaling) out << ", scaling (" << call.scaling->x << ", " << call.scaling->y << ")";
    if (call.centre) out << ", centre (" << call.centre->x << ", " << call.centre->y << ")";
    out << ", rotation " << call.rotation;
    if (call.translation) out << ", at (" << call.translation->x << ", " << call.translation->y << ")";
    return out << ", colour " << std::hex << call.colour << std::dec << "}";
}

class RecordingSprite final : public ID3DXSprite {
public:
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Begin() override {
        ++begins;
        if (failBegin) return D3DERR_INVALIDCALL;
        open = true;
        return S_OK;
    }
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                 D3DCOLOR color) override {
        SpriteCall call;
        call.texture = texture;
        if (sourceRect != nullptr) call.cell = *sourceRect;
        if (scaling != nullptr) call.scaling = *scaling;
        if (rotationCenter != nullptr) call.centre = *rotationCenter;
        call.rotation = rotation;
        if (translation != nullptr) call.translation = *translation;
        call.colour = color;
        calls.push_back(call);
        if (!open) ++drawsOutsidePass;
        return S_OK;
    }
    HRESULT End() override {
        ++ends;
        open = false;
        return S_OK;
    }

    std::vector<SpriteCall> calls;
    int begins = 0, ends = 0, drawsOutsidePass = 0;
    bool failBegin = false;

private:
    bool open = false;
};

// Texture slots hold markers: distinct addresses that the recorder only compares.
inline IDirect3DTexture9* MarkerTexture(int slot) {
    static char markers[32];
    return reinterpret_cast<IDirect3DTexture9*>(&markers[slot]);
}
inline IDirect3DTexture9* GameTexture(int slot) { return MarkerTexture(slot); }
inline IDirect3DTexture9* MapTexture(int course) { return MarkerTexture(20 + course); }

constexpr D3DCOLOR kLit = 0xFFFFFFFF;
constexpr D3DCOLOR kDimmed = 0x696969FF;

inline SpriteCall CellCall(IDirect3DTexture9* texture, RECT cell, float x, float y, D3DCOLOR colour = kLit) {
    SpriteCall call;
    call.texture = texture;
    call.cell = cell;
    call.translation = D3DXVECTOR2(x, y);
    call.colour = colour;
    return call;
}
inline SpriteCall WholeCall(IDirect3DTexture9* texture, float x, float y, D3DCOLOR colour = kLit) {
    SpriteCall call;
    call.texture = texture;
    call.translation = D3DXVECTOR2(x, y);
    call.colour = colour;
    return call;
}
// A cell of the glyph atlas (texture 12).
inline SpriteCall GlyphCall(RECT cell, float x, float y, D3DCOLOR colour = kLit) {
    return CellCall(GameTexture(12), cell, x, y, colour);
}
inline SpriteCall DigitCall(int digit, float x, float y, D3DCOLOR colour = kLit) {
    return GlyphCall({25 * digit, 0, 25 * digit + 25, 25}, x, y, colour);
}

// The eight glyphs of a time written "MM:SS:hh", in the order they are drawn: right to left.
inline std::vector<SpriteCall> TimeCalls(float x, float y, const std::string& shown) {
    std::vector<SpriteCall> calls;
    for (int k = 7; k >= 0; --k) {
        if (shown[k] == ':') {
            calls.push_back(GlyphCall({125, 25, 150, 50}, x + 25 * k, y));
        } else {
            calls.push_back(DigitCall(shown[k] - '0', x + 25 * k, y));
        }
    }
    return calls;
}

inline std::string Listing(const std::vector<SpriteCall>& calls) {
    std::ostringstream out;
    for (const SpriteCall& call : calls) out << call << "\n";
    return out.str();
}

inline void Append(std::vector<SpriteCall>& to, const std::vector<SpriteCall>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Installs the recorder as the game's sprite and markers in every texture slot, and puts the
// previous values back afterwards.
class SpritePassTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSprite = sprite;
        sprite = &recorder;
        for (int slot = 0; slot < kGameTextureCount; ++slot) {
            savedTextures[slot] = gameTextures[slot];
            gameTextures[slot] = GameTexture(slot);
        }
        for (int course = 1; course <= 3; ++course) {
            savedMaps[course] = courseMapTextures[course];
            courseMapTextures[course] = MapTexture(course);
        }
    }
    void TearDown() override {
        sprite = savedSprite;
        for (int slot = 0; slot < kGameTextureCount; ++slot) gameTextures[slot] = savedTextures[slot];
        for (int course = 1; course <= 3; ++course) courseMapTextures[course] = savedMaps[course];
    }

    // A fresh recording of the pass in the given state.
    void DrawPassIn(u32 state) {
        recorder = RecordingSprite();
        gameState = state;
        DrawSpritePass();
    }

    // The recorded calls equal the expected ones, one by one, inside one Begin and End.
    void ExpectCalls(const std::vector<SpriteCall>& expected) {
        EXPECT_EQ(recorder.begins, 1);
        EXPECT_EQ(recorder.ends, 1);
        EXPECT_EQ(recorder.drawsOutsidePass, 0);
        ExpectDrawn(expected);
    }
    void ExpectDrawn(const std::vector<SpriteCall>& expected) {
        ASSERT_EQ(recorder.calls.size(), expected.size()) << Listing(recorder.calls);
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recorder.calls[i], expected[i]) << "call " << i;
    }

    RecordingSprite recorder;

private:
    ID3DXSprite* savedSprite = nullptr;
    IDirect3DTexture9* savedTextures[kGameTextureCount] = {};
    IDirect3DTexture9* savedMaps[4] = {};
};
