// GDI font handles and the D3DX font object made from one. The game creates the font object
// and releases it; it never draws text with it.
#include <set>
#include <string>

#include "platform/Direct3DFaults.h"
#include "platform/Direct3DResources.h"
#include "platform/d3dx9.h"

struct HFONT__ {
    int height, weight;
    std::string face;
};

namespace {

std::set<HFONT> liveFonts;

class Font final : public RefCounted<ID3DXFont> {};

}  // namespace

HFONT CreateFontA(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  LPCSTR face) {
    if (D3dCallFails(D3dCall::CreateFontA)) return nullptr;
    HFONT font = new HFONT__{height, weight, face != nullptr ? face : ""};
    liveFonts.insert(font);
    return font;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto found = liveFonts.find(static_cast<HFONT>(object));
    if (found == liveFonts.end()) return FALSE;
    delete *found;
    liveFonts.erase(found);
    return TRUE;
}

HRESULT D3DXCreateFont(IDirect3DDevice9* device, HFONT font, ID3DXFont** fontObject) {
    if (fontObject == nullptr) return D3DERR_INVALIDCALL;
    *fontObject = nullptr;
    if (D3dCallFails(D3dCall::CreateFont) || device == nullptr || liveFonts.count(font) == 0)
        return D3DERR_INVALIDCALL;
    *fontObject = new Font();
    return S_OK;
}
