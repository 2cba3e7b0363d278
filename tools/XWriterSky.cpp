// The sky: a sphere around the eye, textured with a panorama of blue sky, clouds, two ranges of
// distant hills on the horizon and hazy ground below it (so no black shows under the horizon).
#include <cmath>
#include <numbers>

#include "XWriterSky.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSlices = 32, kStacks = 16;
constexpr int kSkyWidth = 2048, kSkyHeight = 1024;

// Height of a range of hills above the horizon, in degrees, along the azimuth (0..1 once round).
float HillHeight(float azimuth, float base, float rise, uint32_t seed) {
    float n = TiledFractal(azimuth * 10, 0.5f, 10, 5, seed);
    return base + rise * std::fmin(1.0f, std::fmax(0.0f, (n - 0.3f) / 0.45f));
}

Color SkyAbove(float azimuth, float elevation) {
    float t = std::pow(elevation / 90, 0.6f);
    Color sky = Mix(Rgb(176, 208, 236), Rgb(38, 92, 190), t);
    // Clouds: a drift of soft fractal noise, densest a little above the horizon.
    float density = TiledFractal(azimuth * 16, elevation / 6, 16, 5, 91);
    float band = std::exp(-std::pow((elevation - 18) / 16, 2.0f));
    float cloud = std::fmin(1.0f, std::fmax(0.0f, (density - 0.52f) * 4) * band);
    Color cloudColor = Mix(Rgb(250, 250, 252), Rgb(196, 202, 214), std::fmax(0.0f, density - 0.6f) * 2.5f);
    return Mix(sky, cloudColor, cloud);
}

Color SkyAt(float azimuth, float elevation) {
    float far = HillHeight(azimuth, 1.5f, 12, 93), near = HillHeight(azimuth + 0.37f, 0.8f, 5, 94);
    if (elevation > far) return SkyAbove(azimuth, elevation);
    if (elevation > near) return Mix(Rgb(120, 140, 170), Rgb(150, 170, 196), std::fmax(0.0f, (far - elevation) / far) * 0.5f);
    if (elevation > 0) return Mix(Rgb(70, 98, 84), Rgb(96, 122, 104), TiledNoise(azimuth * 200, elevation, 200, 95));
    return Mix(Rgb(88, 112, 82), Rgb(46, 62, 44), std::fmin(1.0f, -elevation / 60));
}

}  // namespace

XMesh BuildSkyDome() {
    XMesh mesh;
    mesh.materials.push_back({Rgb(255, 255, 255), "sora.jpg"});
    auto point = [](int slice, int stack) {
        float azimuth = 2 * kPi * slice / kSlices, polar = kPi * stack / kStacks;
        Vec3 p{kSkyRadius * std::sin(polar) * std::cos(azimuth), kSkyRadius * std::cos(polar),
               kSkyRadius * std::sin(polar) * std::sin(azimuth)};
        return XVertex{p, Normalized(p) * -1, float(slice) / kSlices, float(stack) / kStacks};
    };
    for (int stack = 0; stack < kStacks; ++stack)
        for (int slice = 0; slice < kSlices; ++slice) {
            XVertex a = point(slice, stack), b = point(slice + 1, stack), c = point(slice + 1, stack + 1),
                    d = point(slice, stack + 1);
            Vec3 inward = (a.position + c.position) * -0.5f;
            if (stack > 0) AddTriangle(mesh, a, b, c, inward, 0);
            if (stack < kStacks - 1) AddTriangle(mesh, a, c, d, inward, 0);
        }
    return mesh;
}

Image MakeSkyPicture() {
    Image sky(kSkyWidth, kSkyHeight);
    Paint(sky, [](float x, float y) { return SkyAt(x / kSkyWidth, 90 - 180 * y / kSkyHeight); });
    return sky;
}

bool WriteSky(const std::string& dataDir) {
    return WriteJpeg(dataDir + "/sora.jpg", MakeSkyPicture(), 90) && WriteXFile(dataDir + "/sora.x", BuildSkyDome());
}
