// Course 2's sides: a bank rising in three bands to 21 above the road, at distances that
// vary by a seeded random offset from course point to course point, a low kerb at the road
// edge and a narrow verge that climbs from the kerb to the foot of the bank.
#include "device/GameTextures.h"
#include "platform/Random.h"
#include "render/SegmentGeometry.h"

namespace {

// The bank row's distances before the offset and its rises above the ground.
constexpr double kBankBase[4] = {18, 23, 28, 38};
constexpr double kBankRise[4] = {1, 11, 16, 21};

// A bank vertex's distance: its base plus half its random number, held in single precision.
double BankDistance(int32_t k, int32_t n) { return static_cast<float>(kBankBase[k] + n / 2.0); }

RowVertexPlace BankVertex(int32_t j, int32_t k, int32_t n, int32_t turn) {
    return {SidePoint(j, BankDistance(k, n), turn), GroundHeight(j) + kBankRise[k]};
}

// From the road edge at ground height to the bank's foot, 1 higher. Its outer vertices are
// reseeded and draw one number each, so they meet the bank's lowest vertices exactly.
void WriteVerge(SegmentVertex* v, int32_t i, int32_t turn) {
    for (int32_t row = 0; row < 2; ++row) {
        const int32_t j = i + row;
        PlaceVertex(v[2 * row], SidePoint(j, 10, turn), GroundHeight(j), row, 0);
        crt::srand(RowSeed(j, turn));
        const int32_t n = DrawRowNumber();
        PlaceVertex(v[2 * row + 1], SidePoint(j, BankDistance(0, n), turn), GroundHeight(j) + 1, row, 0.1);
    }
}

}  // namespace

int SegmentMesh::AddCourse2Side(int segment, int quarterTurn) {
    const int32_t i = segment;
    return AddPart(kBankTexture, kBandVertices, kBandIndices,
                   [=](SegmentVertex* v) {
                       WriteSeededRows(v, i, quarterTurn, [=](int32_t j, int32_t k, int32_t n) {
                           return BankVertex(j, k, n, quarterTurn);
                       });
                   },
                   WriteBandIndices) &&
           AddPart(kKerbTexture, 4, 6, [=](SegmentVertex* v) { WriteKerb(v, i, quarterTurn); }, WriteQuadIndices) &&
           AddPart(kVergeTexture, 4, 6, [=](SegmentVertex* v) { WriteVerge(v, i, quarterTurn); }, WriteQuadIndices);
}

int SegmentMesh::AddCourse2SidePlus(int segment) { return AddCourse2Side(segment, +90); }
int SegmentMesh::AddCourse2SideMinus(int segment) { return AddCourse2Side(segment, -90); }
