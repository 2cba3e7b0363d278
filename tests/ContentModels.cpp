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

#include "XWriterCars.h"
#include "XWriterSky.h"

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
