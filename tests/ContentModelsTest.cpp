// The car and sky models sit where the renderer puts them: the body's front toward -z with the
// nose ahead of the front axle and the body above the ground, lamps on the nose and tail, the
// wheel turning about an axle along x, faces wound clockwise seen from outside, and the sky
// inside the far plane at three times its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "ContentImageHelpers.h"
#include "ImageCars.h"
#include "XWriterCars.h"
#include "XWriterSky.h"
#include "platform/ImageDecode.h"

namespace {

struct Box {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

Box BoundsOf(const XMesh& mesh) {
    Box b;
    for (const XVertex& v : mesh.vertices) {
        b.lo = {std::min(b.lo.x, v.position.x), std::min(b.lo.y, v.position.y), std::min(b.lo.z, v.position.z)};
        b.hi = {std::max(b.hi.x, v.position.x), std::max(b.hi.y, v.position.y), std::max(b.hi.z, v.position.z)};
    }
    return b;
}

// Every face's stored normal agrees with its clockwise winding (seen from the side it faces).
void ExpectWindingFollowsNormals(const XMesh& mesh) {
    for (size_t f = 0; f < mesh.indices.size() / 3; ++f) {
        const XVertex& a = mesh.vertices[mesh.indices[3 * f]];
        const XVertex& b = mesh.vertices[mesh.indices[3 * f + 1]];
        const XVertex& c = mesh.vertices[mesh.indices[3 * f + 2]];
        Vec3 facing = Cross(b.position - a.position, c.position - a.position);
        if (Dot(facing, facing) < 1e-10f) continue;  // a sliver has no winding to check
        ASSERT_GT(Dot(facing, a.normal), 0.0f) << "face " << f;
    }
}

void ExpectTexturedWithin(const XMesh& mesh) {
    ASSERT_EQ(mesh.faceMaterial.size(), mesh.indices.size() / 3);
    for (uint32_t m : mesh.faceMaterial) ASSERT_LT(m, mesh.materials.size());
    for (const XVertex& v : mesh.vertices) {
        ASSERT_GE(v.u, 0.0f);
        ASSERT_LE(v.u, 1.0f);
        ASSERT_GE(v.v, 0.0f);
        ASSERT_LE(v.v, 1.0f);
    }
}

std::vector<CarFit> Fits() {
    std::vector<CarFit> fits;
    for (int car = 0; car < 6; ++car) fits.push_back(DefaultCarFit(car));
    fits.push_back({"a_body.x", "a_lamp.x", "a_wheel.x", 5.6, 5.0, 3.1, 3.2});
    fits.push_back({"b_body.x", "b_lamp.x", "b_wheel.x", 4.2, 3.8, 2.6, 2.7});
    return fits;
}

}  // namespace

TEST(CarModels, BodiesFaceMinusZAndFitTheirAxles) {
    std::vector<CarFit> fits = Fits();
    for (size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(i);
        const CarFit& fit = fits[i];
        XMesh body = BuildCarBody(int(i), fit);
        Box b = BoundsOf(body);
        EXPECT_LT(b.lo.z, -float(fit.frontAxle) / 2 - kWheelRadius);  // the nose lies ahead of the front wheels
        EXPECT_GT(b.hi.z, float(fit.rearAxle) / 2 + kWheelRadius);
        EXPECT_GE(b.lo.y, kGroundY);
        EXPECT_NEAR(b.lo.x, -b.hi.x, 1e-4f);
        // The wheels stand at the body's sides, neither inside it nor far out of it.
        float wheelOuter = float(std::max(fit.frontHalfTrack, fit.rearHalfTrack)) / 2 + 0.2f;
        EXPECT_GT(wheelOuter, b.hi.x);
        EXPECT_LT(wheelOuter, b.hi.x + 0.15f);
        // The cabin is the highest part and stands over the middle of the car.
        EXPECT_GT(b.hi.y, 0.9f);
        ExpectWindingFollowsNormals(body);
        ExpectTexturedWithin(body);
        ASSERT_EQ(body.materials.size(), 1u);
        EXPECT_EQ(body.materials[0].textureFile, fit.bodyFile.substr(0, fit.bodyFile.size() - 2) + ".png");
    }
}

TEST(CarModels, HeadlampsLeadAndTailLampsTrail) {
    std::vector<CarFit> fits = Fits();
    for (size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(i);
        Box body = BoundsOf(BuildCarBody(int(i), fits[i]));
        XMesh lamps = BuildCarLamps(int(i), fits[i]);
        int front = 0, rear = 0;
        for (const XVertex& v : lamps.vertices) {
            if (v.normal.z < 0) {
                EXPECT_LT(v.position.z, body.lo.z);
                ++front;
            } else {
                EXPECT_GT(v.position.z, body.hi.z);
                ++rear;
            }
            EXPECT_LE(std::fabs(v.position.x), body.hi.x);
            EXPECT_GE(v.position.y, body.lo.y);
        }
        EXPECT_GT(front, 0);
        EXPECT_GT(rear, 0);
        ExpectWindingFollowsNormals(lamps);
    }
}

TEST(CarModels, TheWheelTurnsAboutAnAxleAlongX) {
    XMesh wheel = BuildCarWheel(0, DefaultCarFit(0));
    Box b = BoundsOf(wheel);
    EXPECT_NEAR(b.hi.y, kWheelRadius, 1e-3f);
    EXPECT_NEAR(b.lo.y, -kWheelRadius, 1e-3f);
    EXPECT_NEAR(b.hi.z, kWheelRadius, 1e-3f);
    EXPECT_NEAR(b.lo.z, -kWheelRadius, 1e-3f);
    EXPECT_LT(b.hi.x, kWheelRadius);
    EXPECT_NEAR(b.lo.x, -b.hi.x, 1e-5f);
    for (const XVertex& v : wheel.vertices) {
        // Round about the x axis, so turning it about x leaves its outline where it is.
        ASSERT_LE(std::hypot(v.position.y, v.position.z), kWheelRadius + 1e-4f);
        bool sideFace = std::fabs(v.normal.x) > 0.99f, tread = std::fabs(v.normal.x) < 1e-4f;
        ASSERT_TRUE(sideFace || tread);
    }
    ExpectWindingFollowsNormals(wheel);
    ExpectTexturedWithin(wheel);
}

TEST(CarModels, EachCarLooksDifferent) {
    std::vector<std::vector<float>> shapes;
    for (int car = 0; car < 6; ++car) {
        Box b = BoundsOf(BuildCarBody(car, DefaultCarFit(car)));
        shapes.push_back({b.lo.z, b.hi.z, b.hi.y});
    }
    for (int a = 0; a < 6; ++a)
        for (int c = a + 1; c < 6; ++c) EXPECT_NE(shapes[a], shapes[c]) << a << " and " << c;
}

// Each body is a model of its own: 400 to 1000 triangles, and a side profile (the height of its
// top at eleven stations from nose to tail) that no other car shares.
TEST(CarModels, EachBodyHasItsOwnShapeOfFourHundredToAThousandTriangles) {
    std::vector<std::vector<float>> profiles;
    for (int car = 0; car < 6; ++car) {
        const XMesh body = BuildCarBody(car, DefaultCarFit(car));
        const size_t triangles = body.indices.size() / 3;
        EXPECT_GE(triangles, 400u) << "car " << car;
        EXPECT_LE(triangles, 1000u) << "car " << car;
        const Box b = BoundsOf(body);
        std::vector<float> profile(11, b.lo.y);
        for (const XVertex& v : body.vertices) {
            const int station = int(std::lround(10 * (v.position.z - b.lo.z) / (b.hi.z - b.lo.z)));
            profile[station] = std::max(profile[station], v.position.y);
        }
        profiles.push_back(profile);
    }
    for (int a = 0; a < 6; ++a)
        for (int c = a + 1; c < 6; ++c) {
            float largest = 0;
            for (int k = 0; k < 11; ++k) largest = std::max(largest, std::fabs(profiles[a][k] - profiles[c][k]));
            EXPECT_GT(largest, 0.08f) << "cars " << a << " and " << c;
        }
}

// The number roundel on each side is round on the model: its ring, measured in texels and
// taken through the side's texture mapping back to model units, is as wide as it is high.
TEST(CarModels, TheSideTexturesShowTheRoundelRound) {
    for (int car = 0; car < 6; ++car) {
        SCOPED_TRACE(car);
        const CarFit fit = DefaultCarFit(car);
        const XMesh body = BuildCarBody(car, fit);
        // The left side's mapping: u along z, v down y, both linear.
        const XVertex *front = nullptr, *rear = nullptr, *high = nullptr, *low = nullptr;
        for (const XVertex& v : body.vertices) {
            if (v.v > kLeftSideRegion.v1 || v.u > kLeftSideRegion.u1 || v.normal.x < 0.5f) continue;
            if (!front || v.position.z < front->position.z) front = &v;
            if (!rear || v.position.z > rear->position.z) rear = &v;
            if (!high || v.position.y > high->position.y) high = &v;
            if (!low || v.position.y < low->position.y) low = &v;
        }
        ASSERT_TRUE(front && rear && high && low);
        const float texelsPerUnitAlong = (rear->u - front->u) * kBodyTextureSize / (rear->position.z - front->position.z);
        const float texelsPerUnitDown = (low->v - high->v) * kBodyTextureSize / (high->position.y - low->position.y);
        const std::vector<uint8_t> bytes = ReadWholeFile(std::string(VMQ_RUN_DIR) + "/data/car" + std::to_string(car) + "_body.png");
        DecodedImage texture;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), texture));
        ASSERT_EQ(texture.width, uint32_t(kBodyTextureSize));
        // The ring's pixels within the upper part of the side, between the wheel arches.
        const uint32_t kRoundelRing = 0x14141A;  // its colour, (20, 20, 26)
        const int height = int(kLeftSideRegion.v1 * kBodyTextureSize);
        int x0 = kBodyTextureSize, x1 = 0, y0 = height, y1 = 0;
        const float middle = 0.5f * (front->u + rear->u) * kBodyTextureSize;
        for (int y = 0; y < height * 3 / 4; ++y)
            for (int x = int(middle) - 60; x < int(middle) + 60; ++x) {
                const uint32_t p = texture.argb[size_t(y) * texture.width + x];
                if ((p & 0xFFFFFF) == kRoundelRing) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GT(x1, x0);
        const float width = float(x1 - x0 + 1) / texelsPerUnitAlong, tall = float(y1 - y0 + 1) / texelsPerUnitDown;
        EXPECT_NEAR(width / tall, 1.0f, 0.15f) << width << " by " << tall << " units";
    }
}

// Braking lights the whole lamp model: its headlamp part is a bright lens from edge to edge,
// so that only the tail lamps change.
TEST(CarModels, TheHeadlampIsABrightLensFromEdgeToEdge) {
    const Image lamps = MakeCarLampTexture();
    for (int y = 0; y < lamps.height; ++y)
        for (int x = 0; x < lamps.width / 2; ++x) {
            const Color c = UnpackArgb(lamps.Pixel(x, y));
            ASSERT_GT(std::min({c.r, c.g, c.b}), 0.8f) << x << "," << y;
        }
}

// The shadow sheet spans four times each shadow size about the car: as wide and as long as
// the body drawn at twice its size.
TEST(CarTableFits, TheShadowSheetsMatchTheBodies) {
    FILE* table = std::fopen((std::string(VMQ_RUN_DIR) + "/data/car.txt").c_str(), "r");
    ASSERT_NE(table, nullptr);
    int count = 0;
    ASSERT_EQ(std::fscanf(table, "%d", &count), 1);
    for (int car = 0; car < count; ++car) {
        char names[3][64];
        double v[9];
        ASSERT_EQ(std::fscanf(table, "%63s %63s %63s %lf %lf %lf %lf %lf %lf %lf %lf %lf", names[0], names[1], names[2],
                              &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]),
                  12);
        const Box b = BoundsOf(BuildCarBody(car, {names[0], names[1], names[2], v[0], v[1], v[2], v[3]}));
        EXPECT_NEAR(4 * v[4], 2 * (b.hi.x - b.lo.x), 0.05) << "car " << car << " width";
        EXPECT_NEAR(4 * v[5], 2 * (b.hi.z - b.lo.z), 0.05) << "car " << car << " length";
    }
    std::fclose(table);
}

TEST(CarTableFits, AreReadFromTheCarTable) {
    std::string path = ::testing::TempDir() + "vmq_car_fits_" + std::to_string(::getpid()) + ".txt";
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"1\na_body.x a_lamp.x a_wheel.x 5 4.6 2.9 3 3.6 6.4 1 1 1\n", true},
        {"0\n", false},
        {"11\n", false},
        {"1\na_body.x a_lamp.x a_wheel.x 5 4.6\n", false},
        {"1\n../a_body.x a_lamp.x a_wheel.x 5 4.6 2.9 3 3.6 6.4 1 1 1\n", false},
        {"1\nsub/a.x a_lamp.x a_wheel.x 5 4.6 2.9 3 3.6 6.4 1 1 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text, f);
        std::fclose(f);
        std::vector<CarFit> fits;
        EXPECT_EQ(ReadCarFits(path, fits), c.ok);
        if (c.ok) {
            ASSERT_EQ(fits.size(), 1u);
            EXPECT_EQ(fits[0].wheelFile, "a_wheel.x");
            EXPECT_DOUBLE_EQ(fits[0].rearAxle, 4.6);
            EXPECT_DOUBLE_EQ(fits[0].rearHalfTrack, 3.0);
        }
    }
    std::remove(path.c_str());
    std::vector<CarFit> fits;
    EXPECT_FALSE(ReadCarFits(path, fits));
}

TEST(SkyModel, IsASphereInsideTheFarPlaneAtThreeTimesItsSize) {
    XMesh sky = BuildSkyDome();
    float nearest = 1e9f, farthest = 0;
    for (const XVertex& v : sky.vertices) {
        float r = std::sqrt(Dot(v.position, v.position));
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    // Drawn at three times its size about the eye, or 2 units below it in the in-car views.
    EXPECT_LT(3 * farthest + 2, 500.0f);
    EXPECT_GT(3 * nearest, 400.0f);
    Box b = BoundsOf(sky);
    EXPECT_NEAR(b.lo.y, -b.hi.y, 1e-3f);  // it reaches below the horizon too
    ExpectTexturedWithin(sky);
    ASSERT_EQ(sky.materials.size(), 1u);
    EXPECT_EQ(sky.materials[0].textureFile, "sora.jpg");
}
