// Every generated texture, map and model of the data folder loads through the game's own
// texture decoder and .x reader, and the models name textures that are there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ContentImageHelpers.h"
#include "XWriterCars.h"
#include "XWriterSky.h"
#include "platform/ImageDecode.h"
#include "platform/XFile.h"

namespace {

std::string DataFile(const std::string& name) { return std::string(VMQ_RUN_DIR) + "/data/" + name; }

// A file that is missing or empty yields no bytes and counts as not decoded.
bool Decodes(const std::string& name, DecodedImage& image) {
    std::vector<uint8_t> bytes = ReadWholeFile(DataFile(name));
    return !bytes.empty() && DecodeImage(bytes.data(), bytes.size(), image);
}

// Compares a model file with the mesh built afresh in memory. The loaded arrays are flat, three
// floats to a position and two to a texture coordinate, so their sizes are asserted before
// anything is indexed.
void ExpectLoadsAs(const std::string& name, const XMesh& built) {
    SCOPED_TRACE(name);
    XMeshData loaded;
    ASSERT_TRUE(LoadXFile(DataFile(name).c_str(), loaded));
    ASSERT_EQ(loaded.positions.size(), 3 * built.vertices.size());
    ASSERT_EQ(loaded.indices.size(), built.indices.size());
    ASSERT_EQ(loaded.normals.size(), loaded.positions.size());
    ASSERT_EQ(loaded.texcoords.size(), 2 * built.vertices.size());
    // Samples every seventh vertex, comparing x, z and v: vertex 7 is read at positions 21 and 23
    // and texcoords 15. The tolerance leaves room for rounding.
    for (size_t i = 0; i < built.vertices.size(); i += 7) {
        EXPECT_NEAR(loaded.positions[3 * i], built.vertices[i].position.x, 1e-5f);
        EXPECT_NEAR(loaded.positions[3 * i + 2], built.vertices[i].position.z, 1e-5f);
        EXPECT_NEAR(loaded.texcoords[2 * i + 1], built.vertices[i].v, 1e-5f);
    }
    ASSERT_EQ(loaded.materials.size(), built.materials.size());
    // The names come from the loaded file, not the built mesh, so this follows the references a
    // reader of the model would meet.
    for (const XMaterial& m : loaded.materials) {
        DecodedImage texture;
        EXPECT_TRUE(Decodes(m.textureFile, texture)) << m.textureFile;
    }
}

}  // namespace

TEST(DataFolder, EveryTextureAndMapDecodes) {
    std::vector<std::string> names;
    for (int i = 0; i < 17; ++i) names.push_back("Texture" + std::to_string(i) + ".dds");
    for (int i = 1; i <= 3; ++i) names.push_back("map" + std::to_string(i) + ".dds");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        DecodedImage decoded;
        ASSERT_TRUE(Decodes(name, decoded));
        Image written;
        // A second, separate reader gives the expected pixels, and it accepts only uncompressed
        // 32-bit ARGB, so the match can be exact.
        ASSERT_TRUE(ReadArgbDds(DataFile(name), written));
        // Sizes are compared too, since 64 x 128 and 128 x 64 pictures hold equally many pixels.
        EXPECT_EQ(int(decoded.width), written.width);
        EXPECT_EQ(int(decoded.height), written.height);
        EXPECT_TRUE(decoded.argb == written.argb);
    }
}

TEST(DataFolder, TheSkyAndEveryCarModelLoad) {
    ExpectLoadsAs("sora.x", BuildSkyDome());
    std::vector<CarFit> fits;
    ASSERT_TRUE(ReadCarFits(DataFile("car.txt"), fits));
    for (int car = 0; car < 6; ++car) {
        // Cars beyond the table's end take the default fit: with four entries, cars 4 and 5 do.
        // The fit supplies both the file names and the dimensions to build from.
        CarFit fit = car < int(fits.size()) ? fits[car] : DefaultCarFit(car);
        ExpectLoadsAs(fit.bodyFile, BuildCarBody(car, fit));
        ExpectLoadsAs(fit.lampFile, BuildCarLamps(car, fit));
        ExpectLoadsAs(fit.wheelFile, BuildCarWheel(car, fit));
    }
}
