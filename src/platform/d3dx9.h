// The D3DX 9 helpers the game calls: matrices (row vectors, left-handed), the sprite, the
// font object, texture loading from files and .x mesh loading; and the GDI font that the
// font object is made from.
#pragma once

#include "platform/d3d9.h"

// Vectors and matrices. A point p becomes p * M, so A * B applies A first.
struct D3DXVECTOR2 {
    float x, y;
    D3DXVECTOR2() = default;
    D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

struct D3DXVECTOR3 : public D3DVECTOR {
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x_, float y_, float z_) : D3DVECTOR{x_, y_, z_} {}
};

struct D3DXMATRIX : public D3DMATRIX {
    D3DXMATRIX() = default;
    float& operator()(UINT row, UINT column) { return m[row][column]; }
    float operator()(UINT row, UINT column) const { return m[row][column]; }
    D3DXMATRIX operator*(const D3DXMATRIX& right) const;
};

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Roll about z, then pitch about x, then yaw about y, radians, each left-handed.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);

// A block of bytes handed out by D3DX (the material records of a loaded mesh).
class ID3DXBuffer : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

struct D3DXMATERIAL {
    D3DMATERIAL9 MatD3D;
    LPSTR pTextureFilename;  // null when the material names no texture
};

// Screen-space sprites in pixels of the back buffer: alpha-blended, no depth test.
class ID3DXSprite : public IUnknown {
public:
    virtual HRESULT Begin() = 0;
    // The texel at offset p in the source rectangle lands on the pixel
    // ((p scaled) - centre) rotated + centre + translation; positive rotation turns
    // counter-clockwise on the screen; the ARGB colour multiplies the texels.
    virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR2* scaling,
                         const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                         D3DCOLOR color) = 0;
    virtual HRESULT End() = 0;
};

class ID3DXFont : public IUnknown {};

// A mesh in system memory: 32-bit indices, one attribute (material number) per face.
class ID3DXMesh : public IUnknown {
public:
    virtual HRESULT DrawSubset(DWORD attribute) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual HRESULT LockVertexBuffer(DWORD flags, void** data) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD flags, void** data) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
    virtual HRESULT UnlockAttributeBuffer() = 0;
};

typedef ID3DXSprite* LPD3DXSPRITE;
typedef ID3DXFont* LPD3DXFONT;
typedef ID3DXMesh* LPD3DXMESH;
typedef ID3DXBuffer* LPD3DXBUFFER;

#define D3DXMESH_32BIT 0x001u
#define D3DXMESH_SYSTEMMEM 0x110u

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
// The texture's type is found from the file's content; size from the file; a full mip
// chain in the managed pool. A negative result leaves no texture.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR file, IDirect3DTexture9** texture);
// One subset per material; positions, normals and texture coordinates as in the file.
HRESULT D3DXLoadMeshFromXA(LPCSTR file, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* materialCount,
                           ID3DXMesh** mesh);

// GDI fonts: a font handle carries its description only; the font object made from it is
// created and released, never drawn with. It fails when the handle is not a live font.
struct HFONT__;
typedef HFONT__* HFONT;
typedef void* HGDIOBJ;

#define FW_NORMAL 400
#define FW_EXTRABOLD 800
#define SHIFTJIS_CHARSET 128
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
BOOL DeleteObject(HGDIOBJ object);
HRESULT D3DXCreateFont(IDirect3DDevice9* device, HFONT font, ID3DXFont** fontObject);
