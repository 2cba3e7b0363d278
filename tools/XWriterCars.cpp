// Car models built to fit the car table's axles: a lofted lower body with a glass cabin on it
// and the parts that set each car apart (wings, mirrors, pipes, scoops, lamp pods), flat-shaded
// with one textured material; lamps on its nose and tail; a wheel of 16 to 24 sides.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "ImageCars.h"
#include "XWriterCars.h"

namespace {

constexpr int kKeys = 7;  // profile keys along the body
constexpr float kKeyT[kKeys] = {0, 0.08f, 0.25f, 0.5f, 0.75f, 0.92f, 1};
constexpr int kStations = 15;  // cross-sections of the lofted body
constexpr float kBottomY = -0.22f, kEndBottomY = -0.12f;
constexpr float kWheelHalfWidth = 0.2f;

// Parts a car may carry besides its body and cabin.
enum Extra : unsigned {
    Wing = 1,
    Mirrors = 2,
    Exhausts = 4,
    Splitter = 8,
    RoofPod = 16,
    BonnetScoop = 32,
    DuckTail = 64,
};

// The shape and colours of one car. Heights are model units above the origin; t runs from
// the nose (0) to the tail (1); widths are fractions of the body's half-width.
struct CarLook {
    float frontOverhang, rearOverhang;  // fractions of the wheelbase
    float top[kKeys], width[kKeys];
    float cabin[4];  // t of the windscreen's foot, the roof's front, its rear, the rear window's foot
    float roof, roofWidth;
    unsigned extras;
    Color body, stripe, trim, rim;
    Livery livery;
    int spokes, wheelSides;
};

const CarLook kLooks[] = {
    // 0: red coupe with twin white stripes: long bonnet, fastback.
    {0.22f, 0.22f, {0.2f, 0.42f, 0.58f, 0.7f, 0.72f, 0.62f, 0.46f}, {0.8f, 0.94f, 1, 1, 1, 0.96f, 0.88f},
     {0.34f, 0.5f, 0.66f, 0.93f}, 1.3f, 0.74f, Mirrors | Exhausts | DuckTail, Rgb(205, 25, 30), Rgb(245, 245, 245),
     Rgb(28, 28, 32), Rgb(210, 212, 220), Livery::TwinStripes, 5, 20},
    // 1: long blue grand tourer with a yellow band, a scoop and a rear wing.
    {0.28f, 0.28f, {0.18f, 0.34f, 0.5f, 0.6f, 0.66f, 0.62f, 0.52f}, {0.84f, 0.97f, 1, 1, 1, 0.98f, 0.94f},
     {0.38f, 0.52f, 0.68f, 0.84f}, 1.18f, 0.7f, Wing | Mirrors | BonnetScoop | Splitter | Exhausts, Rgb(24, 70, 190),
     Rgb(250, 200, 30), Rgb(20, 22, 30), Rgb(230, 190, 60), Livery::SideBand, 6, 24},
    // 2: short yellow hatchback, black below the waist: tall cabin, square tail.
    {0.16f, 0.13f, {0.28f, 0.5f, 0.64f, 0.74f, 0.76f, 0.76f, 0.72f}, {0.86f, 0.96f, 1, 1, 1, 0.99f, 0.98f},
     {0.24f, 0.4f, 0.88f, 0.98f}, 1.52f, 0.82f, Mirrors, Rgb(245, 200, 20), Rgb(30, 30, 34), Rgb(24, 24, 26),
     Rgb(240, 240, 240), Livery::TwoTone, 4, 16},
    // 3: white touring saloon with a green band: three boxes, a step down to the boot.
    {0.24f, 0.26f, {0.22f, 0.46f, 0.6f, 0.68f, 0.62f, 0.6f, 0.56f}, {0.84f, 0.96f, 1, 1, 0.99f, 0.96f, 0.92f},
     {0.3f, 0.44f, 0.66f, 0.76f}, 1.4f, 0.78f, Mirrors | Splitter | DuckTail, Rgb(235, 235, 240), Rgb(20, 150, 70),
     Rgb(40, 42, 48), Rgb(70, 72, 78), Livery::SideBand, 8, 16},
    // 4: low orange wedge with black stripes and a wing: the nose low, the tail high.
    {0.26f, 0.2f, {0.12f, 0.24f, 0.4f, 0.6f, 0.72f, 0.74f, 0.66f}, {0.78f, 0.94f, 1, 1, 1, 1, 0.97f},
     {0.36f, 0.5f, 0.62f, 0.78f}, 1.08f, 0.66f, Wing | Splitter | Exhausts, Rgb(250, 120, 20), Rgb(24, 24, 26),
     Rgb(24, 24, 26), Rgb(40, 40, 44), Livery::TwinStripes, 5, 20},
    // 5: green rally car, white below the waist, lamps on its roof.
    {0.2f, 0.2f, {0.24f, 0.52f, 0.64f, 0.72f, 0.74f, 0.72f, 0.64f}, {0.86f, 0.96f, 1, 1, 1, 0.98f, 0.92f},
     {0.28f, 0.44f, 0.76f, 0.9f}, 1.5f, 0.82f, RoofPod | Mirrors | BonnetScoop, Rgb(20, 120, 60), Rgb(240, 240, 240),
     Rgb(30, 32, 30), Rgb(245, 245, 245), Livery::TwoTone, 6, 16},
};
constexpr int kLookCount = int(sizeof kLooks / sizeof kLooks[0]);

const CarLook& LookOf(int index) { return kLooks[((index % kLookCount) + kLookCount) % kLookCount]; }

// Where a car's body lies, in model units, from its look and its axles.
struct BodyFrame {
    float zFront, zRear, halfWidth, topMax;
    float ZAt(float t) const { return zFront + (zRear - zFront) * t; }
    float SideS(float z) const { return (z - zFront) / (zRear - zFront); }
};

BodyFrame FrameOf(const CarLook& look, const CarFit& fit) {
    float front = float(fit.frontAxle) / 2, rear = float(fit.rearAxle) / 2, base = front + rear;
    BodyFrame f;
    f.zFront = -front - look.frontOverhang * base;
    f.zRear = rear + look.rearOverhang * base;
    f.halfWidth = float(std::max(fit.frontHalfTrack, fit.rearHalfTrack)) / 2 + 0.12f;
    f.topMax = *std::max_element(look.top, look.top + kKeys);
    return f;
}

// A smooth curve through the keys (Catmull-Rom, ends held), so the loft between them is round.
float Interpolate(const float* values, float t) {
    int k = 0;
    while (k + 2 < kKeys && t > kKeyT[k + 1]) ++k;
    const float s = std::clamp((t - kKeyT[k]) / (kKeyT[k + 1] - kKeyT[k]), 0.0f, 1.0f);
    const float p0 = values[std::max(k - 1, 0)], p1 = values[k], p2 = values[k + 1], p3 = values[std::min(k + 2, kKeys - 1)];
    return p1 + 0.5f * s * (p2 - p0 + s * (2 * p0 - 5 * p1 + 4 * p2 - p3 + s * (3 * (p1 - p2) + p3 - p0)));
}

// The stations of the loft: closer together at the nose and tail, where the shape turns most.
float StationT(int k) { return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(k) / float(kStations - 1)); }

XVertex At(Vec3 p, const AtlasRegion& region, float s, float t) {
    XVertex v{p, {0, 0, 0}, 0, 0};
    RegionPoint(region, s, t, kBodyTextureSize, v.u, v.v);
    return v;
}

void AddFlatTriangle(XMesh& mesh, XVertex a, XVertex b, XVertex c, Vec3 outward) {
    Vec3 n = FaceNormal(a.position, b.position, c.position, outward);
    a.normal = b.normal = c.normal = n;
    AddTriangle(mesh, a, b, c, outward, 0);
}

void AddFlatQuad(XMesh& mesh, XVertex a, XVertex b, XVertex c, XVertex d, Vec3 outward) {
    AddFlatTriangle(mesh, a, b, c, outward);
    AddFlatTriangle(mesh, a, c, d, outward);
}

enum class Face { Side, Top, Bottom, Glass };

// Texture coordinates of a body point by the group its face belongs to. Each side has its own
// region, seen from beside the car, so nothing on it reads mirrored or lands on the wrong axle.
XVertex Mapped(Vec3 p, Face face, float side, const BodyFrame& f) {
    float across = (p.x + f.halfWidth) / (2 * f.halfWidth);
    float along = f.SideS(p.z);
    float down = (f.topMax - p.y) / (f.topMax - kBottomY);
    switch (face) {
        case Face::Side: return side > 0 ? At(p, kLeftSideRegion, along, down) : At(p, kRightSideRegion, 1 - along, down);
        case Face::Top: return At(p, kTopRegion, across, along);
        case Face::Bottom: return At(p, kTrimRegion, 0.5f, 0.5f);
        case Face::Glass: return At(p, kGlassRegion, side > 0 ? along : 1 - along, std::clamp(1.5f - p.y, 0.0f, 1.0f));
    }
    return At(p, kTrimRegion, 0.5f, 0.5f);
}

// A band of quads between two cross-sections (the same number of points, given for the left
// half from the centre line down and round), mirrored to the right half.
void Loft(XMesh& mesh, const std::vector<Vec3>& a, const std::vector<Vec3>& b, const std::vector<Face>& faces,
          float centreY, const BodyFrame& f) {
    for (float side : {1.0f, -1.0f})
        for (size_t e = 0; e + 1 < a.size(); ++e) {
            auto m = [side](Vec3 p) { return Vec3{p.x * side, p.y, p.z}; };
            Vec3 p0 = m(a[e]), p1 = m(a[e + 1]), q0 = m(b[e]), q1 = m(b[e + 1]);
            Vec3 middle = (p0 + p1 + q0 + q1) * 0.25f;
            Vec3 outward = Vec3{middle.x, middle.y - centreY, 0};
            Face face = faces[e];
            AddFlatQuad(mesh, Mapped(p0, face, side, f), Mapped(p1, face, side, f), Mapped(q1, face, side, f),
                        Mapped(q0, face, side, f), outward);
        }
}

// The lower body's cross-section at t: flat floor, rounded sill, full-width flank with a
// tumble-home above it, a rounded shoulder and a crowned top.
std::vector<Vec3> LowerSection(const CarLook& look, const BodyFrame& f, float t) {
    const float w = Interpolate(look.width, t) * f.halfWidth, top = Interpolate(look.top, t);
    const float end = std::min(t, 1 - t);
    const float bottom = end < 0.06f ? kEndBottomY + (kBottomY - kEndBottomY) * end / 0.06f : kBottomY;
    const float z = f.ZAt(t), hgt = top - bottom;
    return {{0, bottom, z},
            {0.9f * w, bottom, z},
            {0.99f * w, bottom + 0.2f * hgt, z},
            {w, bottom + 0.5f * hgt, z},
            {0.97f * w, bottom + 0.8f * hgt, z},
            {0.86f * w, top - 0.02f, z},
            {0.5f * w, top + 0.01f, z},
            {0, top + 0.015f, z}};
}

// A flat end of the lower body, facing forward (-z) or back (+z), as a fan from its centre.
void AddEndCap(XMesh& mesh, const std::vector<Vec3>& section, float facing, const AtlasRegion& region, const BodyFrame& f) {
    float bottom = section.front().y, top = section.back().y;
    Vec3 centre{0, (bottom + top) / 2, section.front().z};
    auto mapped = [&](Vec3 p) {
        float across = (p.x + f.halfWidth) / (2 * f.halfWidth);
        return At(p, region, facing < 0 ? across : 1 - across, (f.topMax - p.y) / (f.topMax - kBottomY));
    };
    for (float side : {1.0f, -1.0f})
        for (size_t e = 0; e + 1 < section.size(); ++e) {
            Vec3 p0{section[e].x * side, section[e].y, section[e].z}, p1{section[e + 1].x * side, section[e + 1].y, section[e + 1].z};
            AddFlatTriangle(mesh, mapped(centre), mapped(p0), mapped(p1), {0, 0, facing});
        }
}

void AddLowerBody(XMesh& mesh, const CarLook& look, const BodyFrame& f) {
    std::vector<std::vector<Vec3>> sections;
    for (int k = 0; k < kStations; ++k) sections.push_back(LowerSection(look, f, StationT(k)));
    const std::vector<Face> faces = {Face::Bottom, Face::Side, Face::Side, Face::Side, Face::Side, Face::Top, Face::Top};
    for (int k = 0; k + 1 < kStations; ++k) Loft(mesh, sections[k], sections[k + 1], faces, 0.2f, f);
    AddEndCap(mesh, sections.front(), -1, kFrontRegion, f);
    AddEndCap(mesh, sections.back(), 1, kRearRegion, f);
}

// The glasshouse: windscreen, roof and rear window over seven sections, the side windows
// leaning in toward the roof.
void AddCabin(XMesh& mesh, const CarLook& look, const BodyFrame& f) {
    const float* c = look.cabin;
    const float ts[7] = {c[0], (2 * c[0] + c[1]) / 3, c[1], (c[1] + c[2]) / 2, c[2], (c[2] + 2 * c[3]) / 3, c[3]};
    const float rise[7] = {0, 0.62f, 1, 1.03f, 1, 0.55f, 0};  // of the roof's height over the belt
    std::vector<std::vector<Vec3>> sections;
    for (int k = 0; k < 7; ++k) {
        const float t = ts[k], z = f.ZAt(t);
        const float belt = Interpolate(look.top, t) + 0.01f;
        const float foot = 0.84f * Interpolate(look.width, t) * f.halfWidth;
        const float roof = belt + rise[k] * (look.roof - belt), roofWidth = foot + (look.roofWidth * f.halfWidth - foot) * std::min(rise[k], 1.0f);
        sections.push_back({{foot, belt, z}, {0.5f * (foot + roofWidth) + 0.02f, 0.5f * (belt + roof), z}, {roofWidth, roof, z},
                            {0, roof + 0.02f * std::min(rise[k], 1.0f), z}});
    }
    for (int k = 0; k < 6; ++k) {
        const Face top = k == 2 || k == 3 ? Face::Top : Face::Glass;
        Loft(mesh, sections[k], sections[k + 1], {Face::Glass, Face::Glass, top}, look.top[3] - 0.2f, f);
    }
}

// A box of the trim colour.
void AddBox(XMesh& mesh, Vec3 lo, Vec3 hi) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const Vec3 out[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int q = 0; q < 6; ++q)
        AddFlatQuad(mesh, At(c[quads[q][0]], kTrimRegion, 0.5f, 0.5f), At(c[quads[q][1]], kTrimRegion, 0.5f, 0.5f),
                    At(c[quads[q][2]], kTrimRegion, 0.5f, 0.5f), At(c[quads[q][3]], kTrimRegion, 0.5f, 0.5f), out[q]);
}

// A pipe along z of eight sides, closed at its rear end.
void AddPipe(XMesh& mesh, float x, float y, float z0, float z1, float radius) {
    for (int k = 0; k < 8; ++k) {
        const float a0 = 6.2831853f * k / 8, a1 = 6.2831853f * (k + 1) / 8, am = (a0 + a1) / 2;
        const auto p = [&](float a, float z) { return At({x + radius * std::cos(a), y + radius * std::sin(a), z}, kTrimRegion, 0.5f, 0.5f); };
        AddFlatQuad(mesh, p(a0, z0), p(a1, z0), p(a1, z1), p(a0, z1), {std::cos(am), std::sin(am), 0});
        AddFlatTriangle(mesh, At({x, y, z1}, kTrimRegion, 0.5f, 0.5f), p(a0, z1), p(a1, z1), {0, 0, 1});
    }
}

void AddExtras(XMesh& mesh, const CarLook& look, const BodyFrame& f) {
    const float w = f.halfWidth;
    const float tailTop = Interpolate(look.top, 0.9f);
    if (look.extras & Wing) {
        for (float side : {1.0f, -1.0f}) {
            const float x = side * 0.6f * w;
            AddBox(mesh, {x - 0.05f, tailTop - 0.05f, f.zRear - 0.55f}, {x + 0.05f, tailTop + 0.36f, f.zRear - 0.4f});
            AddBox(mesh, {side * 0.93f * w - 0.03f, tailTop + 0.3f, f.zRear - 0.8f}, {side * 0.93f * w + 0.03f, tailTop + 0.5f, f.zRear - 0.25f});
        }
        AddBox(mesh, {-0.95f * w, tailTop + 0.36f, f.zRear - 0.8f}, {0.95f * w, tailTop + 0.44f, f.zRear - 0.25f});
    }
    if (look.extras & DuckTail) AddBox(mesh, {-0.8f * w, tailTop, f.zRear - 0.3f}, {0.8f * w, tailTop + 0.07f, f.zRear - 0.05f});
    if (look.extras & Mirrors)
        for (float side : {1.0f, -1.0f}) {
            const float t = look.cabin[0] + 0.02f, z = f.ZAt(t), belt = Interpolate(look.top, t);
            const float x = side * 0.86f * Interpolate(look.width, t) * w;
            AddBox(mesh, {std::min(x, x + side * 0.1f), belt + 0.05f, z}, {std::max(x, x + side * 0.1f), belt + 0.15f, z + 0.1f});
        }
    if (look.extras & Exhausts)
        for (float side : {1.0f, -1.0f}) AddPipe(mesh, side * 0.55f * w, kBottomY + 0.09f, f.zRear - 0.4f, f.zRear - 0.02f, 0.05f);
    if (look.extras & Splitter) AddBox(mesh, {-0.9f * w, kEndBottomY - 0.04f, f.zFront + 0.02f}, {0.9f * w, kEndBottomY, f.zFront + 0.35f});
    if (look.extras & BonnetScoop) {
        const float z = f.ZAt(0.2f), top = Interpolate(look.top, 0.2f);
        AddBox(mesh, {-0.22f * w, top - 0.02f, z - 0.25f}, {0.22f * w, top + 0.09f, z + 0.25f});
    }
    if (look.extras & RoofPod) {
        const float z = f.ZAt(look.cabin[1]) + 0.05f;
        AddBox(mesh, {-0.55f * w, look.roof, z}, {0.55f * w, look.roof + 0.1f, z + 0.18f});
        for (float x : {-0.4f, -0.13f, 0.13f, 0.4f})
            AddBox(mesh, {(x - 0.1f) * w, look.roof + 0.02f, z - 0.04f}, {(x + 0.1f) * w, look.roof + 0.12f, z});
    }
}

std::string TextureName(const std::string& modelFile, const char* suffix) {
    std::string stem = modelFile.substr(0, modelFile.rfind('.'));
    return stem + suffix;
}

XMaterialDef White(const std::string& texture) { return {Rgb(255, 255, 255), texture}; }

// A flat rectangle a little in front of the body's nose or tail, facing along z.
void AddLampQuad(XMesh& mesh, float x0, float x1, float y0, float y1, float z, float facing, const AtlasRegion& region) {
    auto corner = [&](float x, float y, float s, float t) {
        XVertex v{{x, y, z}, {0, 0, facing}, 0, 0};
        RegionPoint(region, s, t, 64, v.u, v.v);
        return v;
    };
    XVertex a = corner(x0, y1, 0, 0), b = corner(x1, y1, 1, 0), c = corner(x1, y0, 1, 1), d = corner(x0, y0, 0, 1);
    AddTriangle(mesh, a, b, c, {0, 0, facing}, 0);
    AddTriangle(mesh, a, c, d, {0, 0, facing}, 0);
}

// The models are written into the data folder: a name must not lead out of it.
bool IsPlainModelName(const std::string& name) {
    return name.size() > 2 && name.size() <= 40 && name.find_first_of("/\\") == std::string::npos && name[0] != '.' &&
           name.compare(name.size() - 2, 2, ".x") == 0;
}

}  // namespace

bool ReadCarFits(const std::string& carTablePath, std::vector<CarFit>& out) {
    std::ifstream file(carTablePath);
    if (!file) {
        std::fprintf(stderr, "vmq_content: %s is missing\n", carTablePath.c_str());
        return false;
    }
    int count = 0;
    if (!(file >> count) || count < 1 || count > 10) {
        std::fprintf(stderr, "vmq_content: %s: the car count is not 1..10\n", carTablePath.c_str());
        return false;
    }
    out.clear();
    for (int i = 0; i < count; ++i) {
        CarFit fit;
        double rest[5];
        if (!(file >> fit.bodyFile >> fit.lampFile >> fit.wheelFile >> fit.frontAxle >> fit.rearAxle >>
              fit.frontHalfTrack >> fit.rearHalfTrack >> rest[0] >> rest[1] >> rest[2] >> rest[3] >> rest[4])) {
            std::fprintf(stderr, "vmq_content: %s: car %d cannot be read\n", carTablePath.c_str(), i);
            return false;
        }
        for (const std::string* name : {&fit.bodyFile, &fit.lampFile, &fit.wheelFile})
            if (!IsPlainModelName(*name)) {
                std::fprintf(stderr, "vmq_content: %s: %s is not a plain .x file name\n", carTablePath.c_str(),
                             name->c_str());
                return false;
            }
        out.push_back(fit);
    }
    return true;
}

CarFit DefaultCarFit(int index) {
    std::string stem = "car" + std::to_string(index);
    return {stem + "_body.x", stem + "_lamp.x", stem + "_wheel.x", 5.0, 4.6, 2.9, 3.0};
}

XMesh BuildCarBody(int index, const CarFit& fit) {
    const CarLook& look = LookOf(index);
    BodyFrame f = FrameOf(look, fit);
    XMesh mesh;
    mesh.materials.push_back(White(TextureName(fit.bodyFile, ".png")));
    AddLowerBody(mesh, look, f);
    AddCabin(mesh, look, f);
    AddExtras(mesh, look, f);
    return mesh;
}

XMesh BuildCarLamps(int index, const CarFit& fit) {
    const CarLook& look = LookOf(index);
    BodyFrame f = FrameOf(look, fit);
    XMesh mesh;
    mesh.materials.push_back(White("car_lamps.png"));
    float noseWidth = 0.9f * look.width[0] * f.halfWidth, tailWidth = 0.9f * look.width[kKeys - 1] * f.halfWidth;
    float noseTop = look.top[0], tailTop = look.top[kKeys - 1];
    for (float side : {1.0f, -1.0f}) {
        float h0 = side * 0.45f * noseWidth, h1 = side * 0.88f * noseWidth;
        AddLampQuad(mesh, std::min(h0, h1), std::max(h0, h1), kEndBottomY + 0.12f, noseTop - 0.03f, f.zFront - 0.012f, -1,
                    kHeadlampRegion);
        float t0 = side * 0.5f * tailWidth, t1 = side * 0.92f * tailWidth;
        AddLampQuad(mesh, std::min(t0, t1), std::max(t0, t1), tailTop - 0.24f, tailTop - 0.04f, f.zRear + 0.012f, 1,
                    kTailLampRegion);
    }
    return mesh;
}

XMesh BuildCarWheel(int index, const CarFit& fit) {
    const int sides = LookOf(index).wheelSides;
    XMesh mesh;
    mesh.materials.push_back(White(TextureName(fit.wheelFile, ".png")));
    const float r = kWheelRadius, hw = kWheelHalfWidth;
    auto rimPoint = [&](float side, float a) {
        Vec3 p{side * hw, r * std::cos(a), r * std::sin(a)};
        XVertex v{p, {side, 0, 0}, 0, 0};
        RegionPoint(kRimRegion, 0.5f + 0.5f * side * std::sin(a), 0.5f - 0.5f * std::cos(a), 128, v.u, v.v);
        return v;
    };
    for (int k = 0; k < sides; ++k) {
        float a0 = 2 * std::numbers::pi_v<float> * k / sides, a1 = 2 * std::numbers::pi_v<float> * (k + 1) / sides;
        float mid = (a0 + a1) / 2;
        Vec3 radial{0, std::cos(mid), std::sin(mid)};
        auto tread = [&](float side, float a, float t) {
            XVertex v{{side * hw, r * std::cos(a), r * std::sin(a)}, {0, std::cos(a), std::sin(a)}, 0, 0};
            RegionPoint(kTreadRegion, 0.5f + 0.5f * side, t, 128, v.u, v.v);
            return v;
        };
        float t0 = float(k) / sides, t1 = float(k + 1) / sides;
        AddTriangle(mesh, tread(1, a0, t0), tread(-1, a0, t0), tread(-1, a1, t1), radial, 0);
        AddTriangle(mesh, tread(1, a0, t0), tread(-1, a1, t1), tread(1, a1, t1), radial, 0);
        for (float side : {1.0f, -1.0f}) {
            XVertex hub{{side * hw, 0, 0}, {side, 0, 0}, 0, 0};
            RegionPoint(kRimRegion, 0.5f, 0.5f, 128, hub.u, hub.v);
            AddTriangle(mesh, hub, rimPoint(side, a0), rimPoint(side, a1), {side, 0, 0}, 0);
        }
    }
    return mesh;
}

bool WriteCarModels(const std::string& dataDir, int index, const CarFit& fit) {
    const CarLook& look = LookOf(index);
    BodyFrame f = FrameOf(look, fit);
    CarPaint paint{look.body, look.stripe, look.trim, look.livery, index + 1,
                   f.SideS(-float(fit.frontAxle) / 2), f.SideS(float(fit.rearAxle) / 2), f.zRear - f.zFront,
                   f.topMax - kBottomY};
    Image body;
    return MakeCarBodyTexture(paint, body) && WritePng(dataDir + "/" + TextureName(fit.bodyFile, ".png"), body) &&
           WritePng(dataDir + "/" + TextureName(fit.wheelFile, ".png"), MakeCarWheelTexture(look.rim, look.spokes)) &&
           WritePng(dataDir + "/car_lamps.png", MakeCarLampTexture()) &&
           WriteXFile(dataDir + "/" + fit.bodyFile, BuildCarBody(index, fit)) &&
           WriteXFile(dataDir + "/" + fit.lampFile, BuildCarLamps(index, fit)) &&
           WriteXFile(dataDir + "/" + fit.wheelFile, BuildCarWheel(index, fit));
}
