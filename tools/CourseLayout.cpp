/*
 * Turns the corner list into pieces, the pieces into chord directions, and the chords into points
 * with a height and a heading. LayOutCourse runs the steps in a fixed order: segment counts are
 * settled first, because both the chords and the positions of the height knots are derived from
 * them. Closing the loop takes two stages, a coarse one that changes whole segments and a fine one
 * that bends the chords slightly. WriteCourseFile then stores the finished points as text.
 */
#include "CourseLayout.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kSegmentLength = 5.0;
constexpr double kFlatLength = 50.0;  // height 0 on each side of the start
constexpr double kPi = std::numbers::pi;

double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }

// Both -180 and 180 come back unchanged.
double WrapDegrees(double d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

// One piece of the loop: a straight (turn 0) or an arc, cut into segments that turn
// equally; the knots give its heights at fractions of its length.
struct Piece {
    double length;
    double turn;  // degrees, positive to the left
    int segments;
    std::vector<double> knotHeights;  // spread evenly along a straight; an arc's at its middle
};

// Appends straight, arc, straight and so on, ending with the closing straight, which has no arc
// after it. An empty corner list fails the turn check below, since its total is 0.
bool PiecesFromCorners(const CourseDesign& design, std::vector<Piece>& pieces) {
    struct Vertex {
        double x, z, radius;
    };
    // The origin joins the polygon as a vertex of radius 0, so it takes no length from the
    // straights beside it. Corner j of the design therefore sits at v[j + 1], hence the next - 1
    // lookups below.
    std::vector<Vertex> v{{0, 0, 0}};
    for (const CourseCorner& c : design.corners) v.push_back({c.x, c.z, c.radius});
    const size_t m = v.size();
    std::vector<double> direction(m), turn(m, 0), tangent(m, 0);
    for (size_t i = 0; i < m; ++i) {
        const Vertex& a = v[i];
        const Vertex& b = v[(i + 1) % m];
        direction[i] = Degrees(std::atan2(b.z - a.z, b.x - a.x));
    }
    if (std::fabs(direction[0]) > 1e-12 || std::fabs(direction[m - 1]) > 1e-12) {
        std::fprintf(stderr, "course: the start straight must run along +x\n");
        return false;
    }
    double total = 0;
    for (size_t i = 1; i < m; ++i) {
        turn[i] = WrapDegrees(direction[i] - direction[i - 1]);
        // An arc touches each straight this far from the corner. For a corner at (121, 0) of
        // radius 51 followed by (139, 91), the turn is 78.8 degrees and the distance 51 *
        // tan(39.4) = 41.9, leaving 79.1 of the 121 units as straight.
        tangent[i] = v[i].radius * std::tan(Radians(std::fabs(turn[i])) / 2);
        total += turn[i];
    }
    // First and last directions are both 0, so the turns add up to a multiple of 360: a right-hand
    // loop gives -360 and a figure of eight 0.
    if (std::fabs(total - 360) > 1e-9) {
        std::fprintf(stderr, "course: the corners turn %.3f degrees, not one left-hand loop\n", total);
        return false;
    }
    for (size_t i = 0; i < m; ++i) {
        const Vertex& a = v[i];
        const Vertex& b = v[(i + 1) % m];
        const size_t next = (i + 1) % m;
        const double straight = std::hypot(b.x - a.x, b.z - a.z) - tangent[i] - tangent[next];
        if (straight < 0) {
            std::fprintf(stderr, "course: no room for the arcs at corners %zu and %zu\n", i, next);
            return false;
        }
        const std::vector<double>& heights =
            next == 0 ? design.closingStraightHeights : design.corners[next - 1].straightHeights;
        // Rounds to whole segments, so 79.1 units become 16 segments; a straight shorter than 2.5
        // units gets none.
        pieces.push_back({straight, 0, static_cast<int>(std::lround(straight / kSegmentLength)), heights});
        if (next == 0) break;
        const CourseCorner& corner = design.corners[next - 1];
        const double arc = Radians(std::fabs(turn[next])) * corner.radius;
        // At least one segment is kept, or ChordDirections would lose this corner's turn.
        const int segments = std::max(1, static_cast<int>(std::lround(arc / kSegmentLength)));
        pieces.push_back({arc, turn[next], segments, {corner.height}});
    }
    return true;
}

// Chord directions (radians, turning continuously) of the segments of the pieces.
std::vector<double> ChordDirections(const std::vector<Piece>& pieces) {
    std::vector<double> chords;
    double heading = 0;
    for (const Piece& p : pieces) {
        const double step = p.segments > 0 ? p.turn / p.segments : 0;
        for (int k = 0; k < p.segments; ++k) {
            // A chord of an arc points along the heading at its middle: 90 degrees in two segments
            // gives 22.5 and 67.5. The heading is never wrapped, which the averaging in
            // LayOutCourse relies on.
            chords.push_back(Radians(heading + step / 2));
            heading += step;
        }
    }
    return chords;
}

// Walks all chords from the origin; the end position is the miss.
void ClosureError(const std::vector<double>& chords, double* ex, double* ez) {
    *ex = *ez = 0;
    for (double c : chords) {
        *ex += kSegmentLength * std::cos(c);
        *ez += kSegmentLength * std::sin(c);
    }
}

// Whole segments on the start straight and on the straight most across it bring the end
// of the loop as close to the origin as they can.
void CloseByStraights(std::vector<Piece>& pieces) {
    size_t across = 0;
    double best = -1;
    double heading = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double s = std::fabs(std::sin(Radians(heading)));
        // The start straight moves the end along x, so its partner should run as nearly along z as
        // possible.
        if (pieces[i].turn == 0 && i != 0 && s > best) best = s, across = i;
        heading += pieces[i].turn;
    }
    const int a0 = pieces[0].segments, b0 = pieces[across].segments;
    int bestA = a0, bestB = b0;
    double bestMiss = 1e300;
    for (int da = -4; da <= 4; ++da) {
        for (int db = -4; db <= 4; ++db) {
            // Neither straight may vanish; combinations that would leave one without a segment are
            // skipped.
            if (a0 + da < 1 || b0 + db < 1) continue;
            pieces[0].segments = a0 + da;
            pieces[across].segments = b0 + db;
            double ex, ez;
            ClosureError(ChordDirections(pieces), &ex, &ez);
            if (std::hypot(ex, ez) < bestMiss) bestMiss = std::hypot(ex, ez), bestA = a0 + da, bestB = b0 + db;
        }
    }
    pieces[0].segments = bestA;
    pieces[across].segments = bestB;
}

// The rest of the miss is spread over all chord directions (least change, Gauss-Newton),
// so every segment stays exactly 5 units long and point N falls on point 0.
void CloseByChords(std::vector<double>& chords) {
    // Each round solves a 2 by 2 system for lx and lz, then shifts every chord in proportion to
    // its effect on the miss. Repeating is needed because the end point is not linear in the
    // angles.
    for (int iteration = 0; iteration < 8; ++iteration) {
        double ex, ez;
        ClosureError(chords, &ex, &ez);
        double axx = 0, axz = 0, azz = 0;
        for (double c : chords) {
            const double jx = -kSegmentLength * std::sin(c), jz = kSegmentLength * std::cos(c);
            axx += jx * jx, axz += jx * jz, azz += jz * jz;
        }
        // This would be zero if all chords were parallel.
        const double det = axx * azz - axz * axz;
        const double lx = (azz * ex - axz * ez) / det;
        const double lz = (axx * ez - axz * ex) / det;
        for (double& c : chords) c -= -kSegmentLength * std::sin(c) * lx + kSegmentLength * std::cos(c) * lz;
    }
}

struct Knot {
    double at, height;
};

// Places knots by distance along the loop. Corner and straight knots must fall strictly between
// the two flat stretches, otherwise the order check rejects the course.
bool HeightKnots(const std::vector<Piece>& pieces, double loop, std::vector<Knot>& knots) {
    knots = {{0, 0}, {kFlatLength, 0}};
    double start = 0;
    for (const Piece& p : pieces) {
        // Uses the segment count, since rounding and CloseByStraights have changed the designed
        // length.
        const double length = p.segments * kSegmentLength;
        const size_t count = p.knotHeights.size();
        for (size_t q = 0; q < count; ++q) {
            // Three heights on a straight land at 1/4, 1/2 and 3/4 of it.
            const double fraction = p.turn == 0 ? (q + 1.0) / (count + 1) : 0.5;
            knots.push_back({start + length * fraction, p.knotHeights[q]});
        }
        start += length;
    }
    knots.push_back({loop - kFlatLength, 0});
    knots.push_back({loop, 0});
    for (size_t i = 1; i < knots.size(); ++i) {
        // Equal positions are refused too, because HeightAt divides by the gap between neighbours.
        if (knots[i].at <= knots[i - 1].at) {
            std::fprintf(stderr, "course: height knots out of order at %.1f\n", knots[i].at);
            return false;
        }
    }
    return true;
}

double HeightAt(const std::vector<Knot>& knots, HeightBlend blend, double at) {
    size_t i = 1;
    while (i + 1 < knots.size() && knots[i].at < at) ++i;
    const Knot& a = knots[i - 1];
    const Knot& b = knots[i];
    double f = (at - a.at) / (b.at - a.at);
    // The cosine makes the slope zero at every knot: a quarter of the way along, f becomes 0.146.
    // Linear keeps f and so leaves a kink at each knot.
    if (blend == HeightBlend::Smooth) f = (1 - std::cos(kPi * f)) / 2;
    return a.height + (b.height - a.height) * f;
}

}  // namespace

bool LayOutCourse(const CourseDesign& design, LaidOutCourse& out) {
    std::vector<Piece> pieces;
    if (!PiecesFromCorners(design, pieces)) return false;
    CloseByStraights(pieces);
    std::vector<double> chords = ChordDirections(pieces);
    CloseByChords(chords);
    const size_t n = chords.size();
    std::vector<Knot> knots;
    if (!HeightKnots(pieces, n * kSegmentLength, knots)) return false;

    // Failures above leave out untouched; the heading check below fails with it already filled.
    out = {};
    double x = 0, z = 0;
    for (size_t k = 0; k <= n; ++k) {
        // Point N is set to exactly 0 to drop the rounding left after CloseByChords.
        out.x.push_back(k == n ? 0.0 : x);
        out.z.push_back(k == n ? 0.0 : z);
        out.height.push_back(HeightAt(knots, design.blend, k * kSegmentLength));
        // The course direction at a point lies halfway between its two chords.
        const double before = k == 0 ? chords[n - 1] - 2 * kPi : chords[k - 1];
        // The full turn added here, and subtracted for point 0, keeps the two chords adjacent.
        // With a last chord of 359 degrees and a first of 1, point 0 gets 0 and point N gets 360,
        // not 180.
        const double after = k == n ? chords[0] + 2 * kPi : chords[k];
        out.heading.push_back(static_cast<int>(std::lround(Degrees((before + after) / 2))));
        if (k < n) x += kSegmentLength * std::cos(chords[k]), z += kSegmentLength * std::sin(chords[k]);
    }
    // Bending the chords can tilt the start; half a degree or more rounds away from 0 and is
    // refused.
    if (out.heading[0] != 0 || out.heading[n] != 360) {
        std::fprintf(stderr, "course: the start does not head along +x\n");
        return false;
    }
    return true;
}

// Writes the segment count N, then N + 1 lines of x, z and height, then N + 1 headings. All four
// vectors must have the same, nonzero length.
bool WriteCourseFile(const std::string& path, const LaidOutCourse& course) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const size_t points = course.x.size();
    std::fprintf(file, "%d\n", static_cast<int>(points - 1));
    for (size_t k = 0; k < points; ++k)
        std::fprintf(file, "%.9f %.9f %.9f\n", course.x[k], course.z[k], course.height[k]);
    for (size_t k = 0; k < points; ++k) std::fprintf(file, "%d\n", course.heading[k]);
    // Buffered output may only reach the disk here, so a full disk can first show up as a failed
    // close.
    const bool ok = std::fclose(file) == 0;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
