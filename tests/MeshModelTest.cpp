// The model class on the real device: loading colours and textures, drawing subset by
// subset with the caller's other material values, the ghost's alpha, and release.
#include "device/MeshModel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "GameWindowDevice.h"
#include "TempFolder.h"
#include "platform/Direct3DFaults.h"

namespace {

// Two triangles: material 0 red with no texture, material 1 half-transparent green with
// the texture "skin.ppm"; or the same model with a texture that does not exist.
std::string TwoMaterialModel(const std::string& texture) {
    // The four vertices form two faces, and the list "0, 1" gives the first face material 0 and
    // the second material 1, so each subset is a single triangle. The zero specular and emissive
    // values in the file differ from those the fixture puts on the device, which lets the draw
    // tests tell where a value came from.
    return "xof 0303txt 0032\n"
           "Mesh { 4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;;\n"
           "  2; 3;0,1,2;, 3;1,3,2;;\n"
           "  MeshMaterialList { 2; 2; 0, 1;;\n"
           "    Material { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
           "    Material { 0.0;1.0;0.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;\n"
           "      TextureFilename { \"" + texture + "\"; } }\n"
           "  }\n"
           "}\n";
}

// A binary PPM of one pixel: the header is followed by exactly three bytes for red, green and
// blue. None of them is zero, so appending them as a C string loses nothing.
const std::string kTexture = std::string("P6 1 1 255\n") + "\xFF\x80\x40";

void ExpectColour(const D3DCOLORVALUE& c, float r, float g, float b, float a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

class MeshModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGameWindowDevice();
        // A fatal failure inside the helper returns only from the helper, so it has to be asked
        // for here before the rest of the setup uses the device.
        if (HasFatalFailure()) return;
        folder.Write("model.x", TwoMaterialModel("skin.ppm"));
        folder.Write("lost.x", TwoMaterialModel("absent.ppm"));
        folder.Write("skin.ppm", kTexture);
        ASSERT_TRUE(getcwd(previousDirectory, sizeof previousDirectory) != nullptr);
        // Models and textures are named by relative paths, so the tests run inside the temporary
        // folder. The old directory is saved first for TearDown.
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        // The caller's material: its specular, emissive and power stay through a draw.
        D3DMATERIAL9 caller{};
        caller.Specular = {0.25f, 0.5f, 0.75f, 1.0f};
        caller.Emissive = {0.125f, 0.25f, 0.375f, 1.0f};
        caller.Power = 4.0f;
        device->SetMaterial(&caller);
    }

    void TearDown() override {
        // Faults are cleared first so that one left unspent by a test cannot reach the next. The
        // model lets go of its mesh and textures while the device still exists, and the directory
        // is left before the folder member is destroyed.
        ClearD3dFaults();
        model.Release();
        ASSERT_EQ(chdir(previousDirectory), 0);
        CloseGameWindowDevice();
    }

    D3DMATERIAL9 DeviceMaterial() {
        D3DMATERIAL9 material{};
        device->GetMaterial(&material);
        return material;
    }

    IDirect3DTexture9* BoundTexture() {
        IDirect3DTexture9* texture = nullptr;
        device->GetTexture(0, &texture);
        // GetTexture adds a reference, which is given back at once. The caller gets a pointer for
        // comparison only and must not release it.
        if (texture != nullptr) texture->Release();
        return texture;
    }

    TempFolder folder;
    char previousDirectory[4096];
    MeshModel model;
};

// A load state of 3 marks a complete load; failed and released models show 0. Colours and textures
// are indexed by material, and a material without a texture name keeps a null entry.
TEST_F(MeshModelTest, LoadsEachMaterialsColourAndTexture) {
    ASSERT_EQ(model.Load("model.x"), 1);
    EXPECT_EQ(model.loadState, 3);
    EXPECT_NE(model.mesh, nullptr);
    ASSERT_EQ(model.materialCount, 2u);
    ExpectColour(model.materialColors[0], 1, 0, 0, 1);
    ExpectColour(model.materialColors[1], 0, 1, 0, 0.5f);
    EXPECT_EQ(model.textures[0], nullptr);
    EXPECT_NE(model.textures[1], nullptr);
}

// A texture that cannot be found does not fail the load. The subset concerned is the last one
// drawn, so a null binding afterwards shows that it was drawn without a texture.
TEST_F(MeshModelTest, MissingTextureLeavesItsSubsetUntextured) {
    ASSERT_EQ(model.Load("lost.x"), 1);
    ASSERT_EQ(model.materialCount, 2u);
    EXPECT_EQ(model.textures[1], nullptr);
    EXPECT_EQ(model.Draw(), 1);
    EXPECT_EQ(BoundTexture(), nullptr);
}

// Models name their textures as written on a file system that ignores letter case and
// separates folders with '\\'.
TEST_F(MeshModelTest, TextureNameIgnoresLetterCaseAndTakesBackslashes) {
    std::filesystem::create_directory(folder.path + "/Skins");
    folder.Write("Skins/Body.ppm", kTexture);
    // The four backslashes in the literal are two in the model file. Both the folder and the file
    // name differ in case from what is on disk, so each part of the path must be matched without
    // regard to case.
    folder.Write("windows.x", TwoMaterialModel("skins\\\\BODY.PPM"));
    ASSERT_EQ(model.Load("windows.x"), 1);
    ASSERT_EQ(model.materialCount, 2u);
    EXPECT_NE(model.textures[1], nullptr);
}

TEST_F(MeshModelTest, FailedLoadLeavesTheModelNotDrawable) {
    EXPECT_EQ(model.Load("absent.x"), 0);
    // The same model file loads in other tests, so this failure comes from the mesh call itself
    // and not from a missing file. The model must then look as if it had never been loaded.
    FailD3dCall(D3dCall::LoadMeshFromX);
    EXPECT_EQ(model.Load("model.x"), 0);
    EXPECT_EQ(model.loadState, 0);
    EXPECT_EQ(model.mesh, nullptr);
    EXPECT_EQ(model.Draw(), 0);
}

// Both draws must return 0 before touching the device, which the unchanged diffuse colour shows.
// Release has to accept a model that owns nothing, since TearDown calls it after every test.
TEST_F(MeshModelTest, ModelNeverLoadedDrawsNothingAndReleasesNothing) {
    D3DMATERIAL9 before = DeviceMaterial();
    EXPECT_EQ(model.Draw(), 0);
    EXPECT_EQ(model.DrawWithAlpha(0.2f), 0);
    ExpectColour(DeviceMaterial().Diffuse, before.Diffuse.r, before.Diffuse.g, before.Diffuse.b, before.Diffuse.a);
    model.Release();
    EXPECT_EQ(model.loadState, 0);
    EXPECT_EQ(model.mesh, nullptr);
}

// Subsets are drawn in order, so the device ends up holding material 1. The model supplies diffuse
// and ambient, both from the same colour, while specular, emissive and power are still the values
// set in SetUp and not the zeros of the model file.
TEST_F(MeshModelTest, DrawLeavesTheLastSubsetsMaterialAndTexture) {
    ASSERT_EQ(model.Load("model.x"), 1);
    EXPECT_EQ(model.Draw(), 1);
    D3DMATERIAL9 m = DeviceMaterial();
    ExpectColour(m.Diffuse, 0, 1, 0, 0.5f);
    ExpectColour(m.Ambient, 0, 1, 0, 0.5f);
    ExpectColour(m.Specular, 0.25f, 0.5f, 0.75f, 1.0f);
    ExpectColour(m.Emissive, 0.125f, 0.25f, 0.375f, 1.0f);
    EXPECT_EQ(m.Power, 4.0f);
    EXPECT_EQ(BoundTexture(), model.textures[1]);
}

TEST_F(MeshModelTest, DrawWithAlphaPutsTheAlphaInEveryColour) {
    ASSERT_EQ(model.Load("model.x"), 1);
    // Stop after the first (red) subset to see the material it was drawn with.
    FailD3dCall(D3dCall::DrawSubset, 0, 1);
    EXPECT_EQ(model.DrawWithAlpha(0.2f), 0);
    D3DMATERIAL9 m = DeviceMaterial();
    ExpectColour(m.Diffuse, 1, 0, 0, 0.2f);
    ExpectColour(m.Ambient, 1, 0, 0, 0.2f);
    ExpectColour(m.Specular, 0.25f, 0.5f, 0.75f, 0.2f);
    ExpectColour(m.Emissive, 0.125f, 0.25f, 0.375f, 0.2f);
    EXPECT_EQ(BoundTexture(), nullptr);
    // The model's own colours keep their alpha.
    ExpectColour(model.materialColors[0], 1, 0, 0, 1);
    // The fault was good for one call, so this draw gets through both subsets. The alpha replaces
    // the material's own instead of being multiplied with it: green has 0.5 and ends at 0.2, not
    // 0.1.
    EXPECT_EQ(model.DrawWithAlpha(0.2f), 1);
    ExpectColour(DeviceMaterial().Diffuse, 0, 1, 0, 0.2f);
}

// Red is still on the device, so the second subset's material was never set after the first draw
// failed.
TEST_F(MeshModelTest, FailedSubsetStopsTheDraw) {
    ASSERT_EQ(model.Load("model.x"), 1);
    FailD3dCall(D3dCall::DrawSubset, 0, 1);
    EXPECT_EQ(model.Draw(), 0);
    ExpectColour(DeviceMaterial().Diffuse, 1, 0, 0, 1);
}

TEST_F(MeshModelTest, ReleaseFreesEverythingOnce) {
    ASSERT_EQ(model.Load("model.x"), 1);
    model.Release();
    EXPECT_EQ(model.loadState, 0);
    EXPECT_EQ(model.mesh, nullptr);
    EXPECT_EQ(model.textures, nullptr);
    EXPECT_EQ(model.materialColors, nullptr);
    EXPECT_EQ(model.Draw(), 0);
    // The second release finds null pointers and must do nothing. TearDown then releases a third
    // time.
    model.Release();
    EXPECT_EQ(model.loadState, 0);
}

// The texture lies beside the model in the subfolder and is named without a path, so it is found
// relative to that folder. The working directory must be back afterwards, on success and on
// failure alike, or later relative paths would break.
TEST_F(MeshModelTest, LoadFromDirectoryFindsTexturesThereAndComesBack) {
    std::filesystem::create_directory("models");
    folder.Write("models/car.x", TwoMaterialModel("paint.ppm"));
    folder.Write("models/paint.ppm", kTexture);
    ASSERT_EQ(model.LoadFromDirectory("car.x", "models"), 1);
    EXPECT_NE(model.textures[1], nullptr);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path));
    MeshModel absent;
    EXPECT_EQ(absent.LoadFromDirectory("none.x", "models"), 0);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.path));
}

}  // namespace
