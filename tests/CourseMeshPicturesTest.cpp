// Pictures of the generated courses' meshes, drawn through the layer with the generated
// textures: each course from straight above, whole, and the start line at the driver's
// height. The pixel checks find the road under every course point from above (no segment
// missing, no gap) and nothing but the cleared sky high over the start line. The pictures
// are written to the folder VMQ_PICTURE_DIR names, or else to the test's own temporary
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <string>

#include "GameAlphaStates.h"
#include "GameFixtures.h"
#include "Image.h"
#include "SegmentMeshFixture.h"
#include "TempFolder.h"
#include "device/GameTextures.h"
#include "platform/Direct3DBackBuffer.h"
#include "platform/d3dx9.h"

namespace {

constexpr D3DCOLOR kSkyColor = 0xFF4080C0;
constexpr int kWidth = 640, kHeight = 480;

class CourseMeshPictures : public MeshDeviceTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite() {
        MeshDeviceTest::SetUpTestSuite();
        if (device == nullptr) return;
        for (int i = 0; i < kGameTextureCount; ++i) {
            const std::string name = std::string(VMQ_RUN_DIR) + "/data/Texture" + std::to_string(i) + ".dds";
            D3DXCreateTextureFromFileA(device, name.c_str(), &gameTextures[i]);
        }
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                              {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                              {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              D3DDECL_END()};
        device->CreateVertexDeclaration(elements, &declaration);
    }
    static void TearDownTestSuite() {
        for (IDirect3DTexture9*& texture : gameTextures) {
            if (texture != nullptr) texture->Release();
            texture = nullptr;
        }
        if (declaration != nullptr) declaration->Release();
        declaration = nullptr;
        MeshDeviceTest::TearDownTestSuite();
    }
    void SetUp() override {
        MeshDeviceTest::SetUp();
        ASSERT_NE(declaration, nullptr);
        currentCourse = GetParam();
        ASSERT_EQ(LoadCourse(), 1);
    }

public:
    // The course drawn as the frame renderer draws its course window: unlit textures over
    // white vertices, no culling, alpha-tested and blended, the whole course at once.
    static void DrawCourse(const D3DMATRIX& view, const D3DMATRIX& projection) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSkyColor, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        SetGameAlphaStates(device);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 0, 0, 0);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetVertexDeclaration(declaration);
        for (int32_t i = 0; i < segmentCount; ++i) segmentMeshes[i].Draw();
        device->EndScene();
    }

protected:
    BackBufferPicture Picture(const std::string& name) {
        BackBufferPicture picture;
        EXPECT_TRUE(ReadBackBuffer(picture));
        Image image(static_cast<int>(picture.width), static_cast<int>(picture.height));
        for (size_t p = 0; p < image.argb.size(); ++p) {
            const uint8_t* rgb = &picture.rgb[3 * p];
            image.argb[p] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        }
        const char* folderName = std::getenv("VMQ_PICTURE_DIR");
        const std::string path = (folderName != nullptr ? std::string(folderName) : pictures.path) + "/" + name;
        EXPECT_TRUE(WritePng(path, image)) << path;
        return picture;
    }

public:
    static bool IsSky(const BackBufferPicture& picture, int x, int y) {
        const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return std::abs(p[0] - 0x40) <= 2 && std::abs(p[1] - 0x80) <= 2 && std::abs(p[2] - 0xC0) <= 2;
    }

    static IDirect3DVertexDeclaration9* declaration;
    TempFolder pictures;
    RunFolder folder;
};

IDirect3DVertexDeclaration9* CourseMeshPictures::declaration = nullptr;

// Looks straight down from 1000 units up on a window centred on (cx, cz), `scale` render
// units a pixel: x to the right, z up the picture. Asserts that the road is drawn under the
// course points `first` to `last` and halfway between them.
void ExpectRoadFromAbove(const BackBufferPicture& picture, double cx, double cz, double scale, int32_t first,
                         int32_t last) {
    for (int32_t k = first; k < last; ++k) {
        for (double f : {0.0, 0.5}) {
            const double x = 5 * (pointX[k] + f * (pointX[k + 1] - pointX[k]));
            const double z = 5 * (pointZ[k] + f * (pointZ[k + 1] - pointZ[k]));
            const int px = static_cast<int>(kWidth / 2 + (x - cx) / scale);
            const int py = static_cast<int>(kHeight / 2 - (z - cz) / scale);
            ASSERT_FALSE(CourseMeshPictures::IsSky(picture, px, py))
                << "point " << k << " + " << f << " at " << px << ", " << py;
        }
    }
}

void DrawFromAbove(double cx, double cz, double scale) {
    D3DMATRIX view{};
    view._11 = 1, view._23 = -1, view._32 = 1, view._44 = 1;
    view._41 = static_cast<float>(-cx), view._42 = static_cast<float>(-cz), view._43 = 1000;
    D3DMATRIX projection{};
    projection._11 = static_cast<float>(2 / (kWidth * scale));
    projection._22 = static_cast<float>(2 / (kHeight * scale));
    projection._33 = 1.0f / 2000, projection._44 = 1;
    CourseMeshPictures::DrawCourse(view, projection);
}

TEST_P(CourseMeshPictures, FromAboveTheRoadCoversEveryCoursePoint) {
    // The course's extent in render units, with room for the widest scenery (50 out).
    double left = 1e9, right = -1e9, low = 1e9, high = -1e9;
    for (int32_t k = 0; k <= segmentCount; ++k) {
        left = std::min(left, 5 * pointX[k] - 60), right = std::max(right, 5 * pointX[k] + 60);
        low = std::min(low, 5 * pointZ[k] - 60), high = std::max(high, 5 * pointZ[k] + 60);
    }
    const double scale = std::max((right - left) / kWidth, (high - low) / kHeight);
    const double cx = (left + right) / 2, cz = (low + high) / 2;
    DrawFromAbove(cx, cz, scale);
    const BackBufferPicture picture = Picture("course" + std::to_string(GetParam()) + "-above.png");
    ExpectRoadFromAbove(picture, cx, cz, scale, 0, segmentCount);
}

// The frame's view from `eyeRise` above course point `eyePoint` to `targetRise` above
// course point `targetPoint`, and the game's projection.
void LookAlongTheCourse(int32_t eyePoint, double eyeRise, int32_t targetPoint, double targetRise, D3DXMATRIX& view,
                        D3DXMATRIX& projection) {
    const D3DXVECTOR3 eye(static_cast<float>(5 * pointX[eyePoint]),
                          static_cast<float>(20 * pointHeight[eyePoint] + eyeRise),
                          static_cast<float>(5 * pointZ[eyePoint]));
    const D3DXVECTOR3 at(static_cast<float>(5 * pointX[targetPoint]),
                         static_cast<float>(20 * pointHeight[targetPoint] + targetRise),
                         static_cast<float>(5 * pointZ[targetPoint]));
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0471667f, 1.3333334f, 1.0f, 500.0f);
}

// The pixel on which the frame's view and projection put a point, false when it lies
// outside the picture or behind the eye.
bool PixelOf(const D3DXMATRIX& view, const D3DXMATRIX& projection, double x, double y, double z, int& px, int& py) {
    const D3DXMATRIX m = view * projection;
    const double clipX = x * m._11 + y * m._21 + z * m._31 + m._41;
    const double clipY = x * m._12 + y * m._22 + z * m._32 + m._42;
    const double clipW = x * m._14 + y * m._24 + z * m._34 + m._44;
    if (clipW <= 0) return false;
    px = static_cast<int>((clipX / clipW + 1) / 2 * kWidth);
    py = static_cast<int>((1 - clipY / clipW) / 2 * kHeight);
    return px >= 0 && px < kWidth && py >= 0 && py < kHeight;
}

TEST_P(CourseMeshPictures, FromHighBehindTheStartLineTheSegmentsJoinWithoutGaps) {
    // 40 units above the course three segments before the start line, looking down the
    // course at point 3: the gate, the first segments and their scenery.
    D3DXMATRIX view, projection;
    LookAlongTheCourse(segmentCount - 3, 40, 3, 0, view, projection);
    DrawCourse(view, projection);
    const BackBufferPicture picture = Picture("course" + std::to_string(GetParam()) + "-start-high.png");
    // The road centre from two segments before the start line to point 6.
    int seen = 0;
    for (int32_t step = -4; step < 12; ++step) {
        const int32_t k = (step / 2 + segmentCount) % segmentCount;
        const int32_t next = k + 1;
        const double f = step % 2 == 0 ? 0.0 : 0.5;
        const double x = 5 * (pointX[k] + f * (pointX[next] - pointX[k]));
        const double y = 20 * (pointHeight[k] + f * (pointHeight[next] - pointHeight[k]));
        const double z = 5 * (pointZ[k] + f * (pointZ[next] - pointZ[k]));
        int px = 0, py = 0;
        if (!PixelOf(view, projection, x, y, z, px, py)) continue;
        ++seen;
        EXPECT_FALSE(IsSky(picture, px, py)) << "point " << k << " + " << f << " at " << px << ", " << py;
    }
    EXPECT_GE(seen, 10);
}

TEST_P(CourseMeshPictures, AtTheDriversHeightTheStartGateStandsOverTheRoad) {
    // Three segments before the start line, 2 units above the road, looking along the course.
    D3DXMATRIX view, projection;
    LookAlongTheCourse(segmentCount - 3, 2, 1, 2, view, projection);
    DrawCourse(view, projection);
    const BackBufferPicture picture = Picture("course" + std::to_string(GetParam()) + "-start.png");
    // The road fills the foot of the picture, and nothing rises into the middle of the top
    // rows (a tree close beside the eye may reach their corners).
    for (int x = 200; x < 440; x += 20) EXPECT_FALSE(IsSky(picture, x, 470)) << x;
    for (int x = 160; x < 480; x += 20) EXPECT_TRUE(IsSky(picture, x, 5)) << x;
}

INSTANTIATE_TEST_SUITE_P(EachCourse, CourseMeshPictures, ::testing::Values(1, 2, 3));

}  // namespace
