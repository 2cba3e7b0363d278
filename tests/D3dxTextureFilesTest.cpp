// Textures from files: size from the file, a full mip chain whose levels average the one
// above, names relative to the working directory, no texture on a failure.
#include <filesystem>
#include <string>

#include "DeviceFixture.h"
#include "TempFolder.h"
#include "platform/d3dx9.h"

namespace {

// A binary PPM of 4 x 2 pixels: the top row red, green, blue, white; the bottom row black.
std::string PpmPicture() {
    std::string file = "P6\n4 2\n255\n";
    const unsigned char top[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    file.append(reinterpret_cast<const char*>(top), sizeof top);
    file.append(12, '\0');
    return file;
}

class TextureFromFile : public DeviceTest {
protected:
    void TearDown() override {
        if (texture != nullptr) texture->Release();
        DeviceTest::TearDown();
    }

    uint32_t Texel(UINT level, UINT x, UINT y) {
        D3DLOCKED_RECT locked;
        EXPECT_GE(texture->LockRect(level, &locked, nullptr, 0), 0);
        uint32_t value = static_cast<const uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x];
        texture->UnlockRect(level);
        return value;
    }

    TempFolder folder;
    IDirect3DTexture9* texture = nullptr;
};

}  // namespace

TEST_F(TextureFromFile, PictureBecomesLevelZeroOfAFullMipChain) {
    std::string path = folder.Write("picture.ppm", PpmPicture());
    ASSERT_GE(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), 0);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    const UINT sizes[3][2] = {{4, 2}, {2, 1}, {1, 1}};
    for (UINT level = 0; level < 3; ++level) {
        D3DSURFACE_DESC desc;
        ASSERT_GE(texture->GetLevelDesc(level, &desc), 0);
        EXPECT_EQ(desc.Width, sizes[level][0]);
        EXPECT_EQ(desc.Height, sizes[level][1]);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    }
    EXPECT_EQ(Texel(0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(0, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(0, 3, 1), 0xFF000000u);
    // Red, green and two blacks; blue, white and two blacks; then the two of level 1.
    EXPECT_EQ(Texel(1, 0, 0), 0xFF404000u);
    EXPECT_EQ(Texel(1, 1, 0), 0xFF404080u);
    EXPECT_EQ(Texel(2, 0, 0), 0xFF404040u);
}

TEST_F(TextureFromFile, NamesAreRelativeToTheWorkingDirectory) {
    folder.Write("relative.ppm", PpmPicture());
    std::string saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    HRESULT result = D3DXCreateTextureFromFileA(device, "relative.ppm", &texture);
    std::filesystem::current_path(saved);
    EXPECT_GE(result, 0);
}

// Names written for a file system that ignores letter case and separates folders with '\\'
// find the file; an exact match wins over one that differs in case.
TEST_F(TextureFromFile, NamesIgnoreLetterCaseAndTakeBackslashes) {
    std::filesystem::create_directories(folder.path + "/Data/skins");
    folder.Write("Data/skins/Car.ppm", PpmPicture());
    folder.Write("texture0.DDS", PpmPicture());
    std::string saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    for (const char* name : {"Data/skins/Car.ppm", "data\\SKINS\\car.PPM", "DATA/Skins\\CAR.ppm", "Texture0.dds",
                             "./TEXTURE0.dds"}) {
        EXPECT_GE(D3DXCreateTextureFromFileA(device, name, &texture), 0) << name;
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    EXPECT_LT(D3DXCreateTextureFromFileA(device, "data\\skins\\bus.ppm", &texture), 0);
    folder.Write("picture.ppm", PpmPicture());
    folder.Write("PICTURE.ppm", PpmPicture().substr(0, 20));  // broken: not the exact match
    EXPECT_GE(D3DXCreateTextureFromFileA(device, "picture.ppm", &texture), 0);
    std::filesystem::current_path(saved);
}

TEST_F(TextureFromFile, FailureLeavesNoTexture) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {{"garbage.dds", "this is no picture"}, {"short.ppm", PpmPicture().substr(0, 20)}};
    for (const Case& c : cases) {
        std::string path = folder.Write(c.name, c.content);
        texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_LT(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), 0) << c.name;
        EXPECT_EQ(texture, nullptr);
    }
    EXPECT_LT(D3DXCreateTextureFromFileA(device, (folder.path + "/missing.dds").c_str(), &texture), 0);
    EXPECT_EQ(texture, nullptr);

    std::string path = folder.Write("good.ppm", PpmPicture());
    FailD3dCall(D3dCall::CreateTextureFromFile);
    EXPECT_LT(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), 0);
    EXPECT_EQ(texture, nullptr);
}

TEST_F(TextureFromFile, LoadedTextureDraws) {
    std::string path = folder.Write("picture.ppm", PpmPicture());
    ASSERT_GE(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), 0);
    ID3DXSprite* sprite = nullptr;
    ASSERT_GE(D3DXCreateSprite(device, &sprite), 0);
    ClearTo(0xFF000000);
    D3DXVECTOR2 at(0, 0);
    sprite->Begin();
    sprite->Draw(texture, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF);
    sprite->End();
    sprite->Release();
    EXPECT_PIXEL(At(1, 0), (Rgb{0, 255, 0}));
    EXPECT_PIXEL(At(3, 0), (Rgb{255, 255, 255}));
}
