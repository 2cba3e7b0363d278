// The road of every segment, and the start gate of the start segment: two square posts
// beside the road and a banner across it.
#include <cmath>

#include "device/GameTextures.h"
#include "render/SegmentGeometry.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// The road surface, 20 render units wide; its texture repeats twice along the segment.
void WriteRoad(SegmentVertex* v, int32_t i) {
    PlaceVertex(v[0], SidePoint(i, 10, -90), GroundHeight(i), 0, 0);
    PlaceVertex(v[1], SidePoint(i, 10, +90), GroundHeight(i), 1, 0);
    PlaceVertex(v[2], SidePoint(i + 1, 10, -90), GroundHeight(i + 1), 0, 2);
    PlaceVertex(v[3], SidePoint(i + 1, 10, +90), GroundHeight(i + 1), 1, 2);
}

// Two square columns of 1 x 1 render units along the world axes, 10 high, 12 units to each
// side of point i; four faces each, the texture repeated ten times up a face.
void WritePosts(SegmentVertex* v, int32_t i) {
    const double r = std::sqrt(2.0) * 0.5;
    const double foot = GroundHeight(i), top = foot + 10;
    for (int32_t s = 0; s < 2; ++s) {
        const GroundPoint centre = SidePoint(i, 12, -90 + 180 * s);
        for (int32_t c = 0; c < 4; ++c) {
            const double theta1 = (90 * c - 45) * kDegreesToRadians;
            const double theta2 = (90 * c + 45) * kDegreesToRadians;
            const GroundPoint a{centre.x + r * std::cos(theta1), centre.z + r * std::sin(theta1)};
            const GroundPoint b{centre.x + r * std::cos(theta2), centre.z + r * std::sin(theta2)};
            SegmentVertex* face = v + 16 * s + 4 * c;
            PlaceVertex(face[0], a, top, 0, 0);
            PlaceVertex(face[1], b, top, 1, 0);
            PlaceVertex(face[2], a, foot, 0, 10);
            PlaceVertex(face[3], b, foot, 1, 10);
        }
    }
}

// Two upright quads from post to post between the posts' tops and 2 units above, one shifted
// by -0.5 and one by +0.5 in world x; the texture repeats twelve times along the banner.
void WriteBanner(SegmentVertex* v, int32_t i) {
    const GroundPoint left = SidePoint(i, 12, -90), right = SidePoint(i, 12, +90);
    const double low = GroundHeight(i) + 10, high = GroundHeight(i) + 12;
    for (int32_t q = 0; q < 2; ++q) {
        const double dx = q == 0 ? -0.5 : 0.5;
        SegmentVertex* quad = v + 4 * q;
        PlaceVertex(quad[0], left.x + dx, high, left.z - 0.5, 0, 0);
        PlaceVertex(quad[1], right.x + dx, high, right.z + 0.5, 12, 0);
        PlaceVertex(quad[2], left.x + dx, low, left.z - 0.5, 0, 1);
        PlaceVertex(quad[3], right.x + dx, low, right.z + 0.5, 12, 1);
    }
}

}  // namespace

int SegmentMesh::AddRoad(int segment) {
    return AddPart(kRoadTexture, 4, 6, [segment](SegmentVertex* v) { WriteRoad(v, segment); }, WriteQuadIndices);
}

int SegmentMesh::AddStartRoad(int segment) {
    return AddRoad(segment) &&
           AddPart(kGatePostTexture, 32, 48, [segment](SegmentVertex* v) { WritePosts(v, segment); },
                   WriteQuadIndices) &&
           AddPart(kBannerTexture, 8, 12, [segment](SegmentVertex* v) { WriteBanner(v, segment); },
                   WriteQuadIndices);
}
