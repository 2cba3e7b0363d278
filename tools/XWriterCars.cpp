// Car models built to fit the car table's axles: a lofted lower body with a glass cabin on it
// (flat-shaded, one textured material), lamps on its nose and tail, and a wheel of sixteen sides.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ImageCars.h"
#include "XWriterCars.h"

namespace {

constexpr int kStations = 6;
constexpr float kStationT[kStations] = {0, 0.07f, 0.3f, 0.7f, 0.93f, 1};
constexpr float kBottomY = -0.22f, kEndBottomY = -0.12f;
constexpr float kWheelHalfWidth = 0.2f;
constexpr int kWheelSides = 16;
constexpr int kBodyTextureSize = 256;

// The shape and colours of one car. Heights are model units above the origin; t runs from
// the nose (0) to the tail (1); widths are fractions of the body's half-width.
struct CarLook {
    float frontOverhang, rearOverhang;  // fractions of the wheelbase
    float top[kStations], width[kStations];
    float cabin[4];  // t of the windscreen's foot, the roof's front, its rear, the rear window's foot
    float roof, roofWidth;
    bool wing;
    Color body, stripe, trim, rim;
    Livery livery;
};

const CarLook kLooks[] = {
    // 0: red coupe with twin white stripes.
    {0.22f, 0.22f, {0.2f, 0.45f, 0.62f, 0.72f, 0.72f, 0.5f}, {0.82f, 0.96f, 1, 1, 0.97f, 0.9f},
     {0.3f, 0.46f, 0.7f, 0.86f}, 1.32f, 0.76f, false, Rgb(205, 25, 30), Rgb(245, 245, 245), Rgb(28, 28, 32),
     Rgb(210, 212, 220), Livery::TwinStripes},
    // 1: long blue grand tourer with a yellow band and a rear wing.
    {0.26f, 0.28f, {0.2f, 0.4f, 0.55f, 0.62f, 0.66f, 0.55f}, {0.85f, 0.97f, 1, 1, 1, 0.95f},
     {0.34f, 0.5f, 0.68f, 0.84f}, 1.22f, 0.72f, true, Rgb(24, 70, 190), Rgb(250, 200, 30), Rgb(20, 22, 30),
     Rgb(230, 190, 60), Livery::SideBand},
    // 2: short yellow hatchback, black below the waist.
    {0.18f, 0.1f, {0.25f, 0.5f, 0.66f, 0.75f, 0.75f, 0.7f}, {0.85f, 0.95f, 1, 1, 0.98f, 0.96f},
     {0.26f, 0.42f, 0.86f, 0.97f}, 1.5f, 0.8f, false, Rgb(245, 200, 20), Rgb(30, 30, 34), Rgb(24, 24, 26),
     Rgb(240, 240, 240), Livery::TwoTone},
    // 3: white touring car with a green band.
    {0.24f, 0.24f, {0.2f, 0.48f, 0.62f, 0.7f, 0.7f, 0.6f}, {0.84f, 0.96f, 1, 1, 0.98f, 0.92f},
     {0.3f, 0.45f, 0.74f, 0.88f}, 1.42f, 0.8f, false, Rgb(235, 235, 240), Rgb(20, 150, 70), Rgb(40, 42, 48),
     Rgb(70, 72, 78), Livery::SideBand},
    // 4: low orange wedge with black stripes and a wing.
    {0.24f, 0.2f, {0.18f, 0.32f, 0.48f, 0.66f, 0.72f, 0.62f}, {0.8f, 0.95f, 1, 1, 1, 0.96f},
     {0.36f, 0.52f, 0.66f, 0.8f}, 1.12f, 0.7f, true, Rgb(250, 120, 20), Rgb(24, 24, 26), Rgb(24, 24, 26),
     Rgb(40, 40, 44), Livery::TwinStripes},
    // 5: green rally car, white below the waist.
    {0.2f, 0.2f, {0.22f, 0.52f, 0.66f, 0.74f, 0.74f, 0.64f}, {0.86f, 0.96f, 1, 1, 0.98f, 0.92f},
     {0.28f, 0.44f, 0.76f, 0.9f}, 1.5f, 0.82f, false, Rgb(20, 120, 60), Rgb(240, 240, 240), Rgb(30, 32, 30),
     Rgb(245, 245, 245), Livery::TwoTone},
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
    f.topMax = *std::max_element(look.top, look.top + kStations);
    return f;
}

float Interpolate(const float* values, float t) {
    for (int k = 0; k + 1 < kStations; ++k)
        if (t <= kStationT[k + 1]) return values[k] + (values[k + 1] - values[k]) * (t - kStationT[k]) / (kStationT[k + 1] - kStationT[k]);
    return values[kStations - 1];
}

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

// Texture coordinates of a body point by the group its face belongs to.
XVertex Mapped(Vec3 p, Face face, float side, const BodyFrame& f) {
    float across = (p.x + f.halfWidth) / (2 * f.halfWidth);
    float along = f.SideS(p.z);
    float down = (f.topMax - p.y) / (f.topMax - kBottomY);
    switch (face) {
        case Face::Side: return At(p, kSideRegion, side > 0 ? along : 1 - along, down);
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

std::vector<Vec3> LowerSection(const CarLook& look, const BodyFrame& f, int k) {
    float w = look.width[k] * f.halfWidth, top = look.top[k];
    float bottom = (k == 0 || k == kStations - 1) ? kEndBottomY : kBottomY;
    float z = f.ZAt(kStationT[k]);
    return {{0, bottom, z}, {0.94f * w, bottom, z}, {w, bottom + 0.55f * (top - bottom), z}, {0.9f * w, top, z}, {0, top, z}};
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
    for (int k = 0; k < kStations; ++k) sections.push_back(LowerSection(look, f, k));
    const std::vector<Face> faces = {Face::Bottom, Face::Side, Face::Side, Face::Top};
    for (int k = 0; k + 1 < kStations; ++k) Loft(mesh, sections[k], sections[k + 1], faces, 0.2f, f);
    AddEndCap(mesh, sections.front(), -1, kFrontRegion, f);
    AddEndCap(mesh, sections.back(), 1, kRearRegion, f);
}

void AddCabin(XMesh& mesh, const CarLook& look, const BodyFrame& f) {
    std::vector<std::vector<Vec3>> sections;
    for (int k = 0; k < 4; ++k) {
        float t = look.cabin[k], z = f.ZAt(t);
        float belt = Interpolate(look.top, t);
        float foot = 0.86f * Interpolate(look.width, t) * f.halfWidth;
        bool full = k == 1 || k == 2;
        float roof = full ? look.roof : belt, roofWidth = full ? look.roofWidth * f.halfWidth : foot;
        sections.push_back({{foot, belt, z}, {roofWidth, roof, z}, {0, roof, z}});
    }
    for (int k = 0; k < 3; ++k) {
        Face top = k == 1 ? Face::Top : Face::Glass;
        Loft(mesh, sections[k], sections[k + 1], {Face::Glass, top}, look.top[2] - 0.2f, f);
    }
}

// A box of the trim colour, for the rear wing.
void AddBox(XMesh& mesh, Vec3 lo, Vec3 hi) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const Vec3 out[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int q = 0; q < 6; ++q)
        AddFlatQuad(mesh, At(c[quads[q][0]], kTrimRegion, 0.5f, 0.5f), At(c[quads[q][1]], kTrimRegion, 0.5f, 0.5f),
                    At(c[quads[q][2]], kTrimRegion, 0.5f, 0.5f), At(c[quads[q][3]], kTrimRegion, 0.5f, 0.5f), out[q]);
}

void AddWing(XMesh& mesh, const CarLook& look, const BodyFrame& f) {
    float top = look.top[4], w = f.halfWidth;
    for (float side : {1.0f, -1.0f}) {
        float x = side * 0.6f * w;
        AddBox(mesh, {x - 0.05f, top - 0.05f, f.zRear - 0.55f}, {x + 0.05f, top + 0.36f, f.zRear - 0.4f});
    }
    AddBox(mesh, {-0.95f * w, top + 0.36f, f.zRear - 0.8f}, {0.95f * w, top + 0.44f, f.zRear - 0.25f});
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
    if (look.wing) AddWing(mesh, look, f);
    return mesh;
}

XMesh BuildCarLamps(int index, const CarFit& fit) {
    const CarLook& look = LookOf(index);
    BodyFrame f = FrameOf(look, fit);
    XMesh mesh;
    mesh.materials.push_back(White("car_lamps.png"));
    float noseWidth = 0.9f * look.width[0] * f.halfWidth, tailWidth = 0.9f * look.width[kStations - 1] * f.halfWidth;
    float noseTop = look.top[0], tailTop = look.top[kStations - 1];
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

XMesh BuildCarWheel(int, const CarFit& fit) {
    XMesh mesh;
    mesh.materials.push_back(White(TextureName(fit.wheelFile, ".png")));
    const float r = kWheelRadius, hw = kWheelHalfWidth;
    auto rimPoint = [&](float side, float a) {
        Vec3 p{side * hw, r * std::cos(a), r * std::sin(a)};
        XVertex v{p, {side, 0, 0}, 0, 0};
        RegionPoint(kRimRegion, 0.5f + 0.5f * side * std::sin(a), 0.5f - 0.5f * std::cos(a), 128, v.u, v.v);
        return v;
    };
    for (int k = 0; k < kWheelSides; ++k) {
        float a0 = 2 * 3.14159265f * k / kWheelSides, a1 = 2 * 3.14159265f * (k + 1) / kWheelSides;
        float mid = (a0 + a1) / 2;
        Vec3 radial{0, std::cos(mid), std::sin(mid)};
        auto tread = [&](float side, float a, float t) {
            XVertex v{{side * hw, r * std::cos(a), r * std::sin(a)}, {0, std::cos(a), std::sin(a)}, 0, 0};
            RegionPoint(kTreadRegion, 0.5f + 0.5f * side, t, 128, v.u, v.v);
            return v;
        };
        float t0 = float(k) / kWheelSides, t1 = float(k + 1) / kWheelSides;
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
                   f.SideS(-float(fit.frontAxle) / 2), f.SideS(float(fit.rearAxle) / 2)};
    Image body;
    return MakeCarBodyTexture(paint, body) && WritePng(dataDir + "/" + TextureName(fit.bodyFile, ".png"), body) &&
           WritePng(dataDir + "/" + TextureName(fit.wheelFile, ".png"), MakeCarWheelTexture(look.rim)) &&
           WritePng(dataDir + "/car_lamps.png", MakeCarLampTexture()) &&
           WriteXFile(dataDir + "/" + fit.bodyFile, BuildCarBody(index, fit)) &&
           WriteXFile(dataDir + "/" + fit.lampFile, BuildCarLamps(index, fit)) &&
           WriteXFile(dataDir + "/" + fit.wheelFile, BuildCarWheel(index, fit));
}
