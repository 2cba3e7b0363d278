// Course maps: a dark plate, the course line with a dark rim, the start line and the
// course number.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "DdsWriter.h"
#include "FontRender.h"
#include "MapWriter.h"

namespace {

constexpr int kMapSize = 128;
constexpr int kMaxSegments = 499;

// Joins neighbouring points, so n points give n - 1 lines. Writing the test as i + 1 < size keeps
// an empty course from wrapping the unsigned size below zero; nothing is drawn then.
void DrawCourseLine(Image& out, const CoursePoints& course, float width, Color color) {
    for (size_t i = 0; i + 1 < course.x.size(); ++i)
        DrawLine(out, float(MapColumn(course.x[i])), float(MapRow(course.z[i])), float(MapColumn(course.x[i + 1])),
                 float(MapRow(course.z[i + 1])), width, color);
}

void DrawStartLine(Image& out, const CoursePoints& course) {
    if (course.x.size() < 2) return;
    double dx = course.x[1] - course.x[0], dz = course.z[1] - course.z[0];
    double length = std::hypot(dx, dz);
    // Two equal first points give no direction and would divide by zero below.
    if (length <= 0) return;
    float cx = float(MapColumn(course.x[0])), cy = float(MapRow(course.z[0]));
    // The first segment's direction turned by a right angle and scaled to 5 pixels each way. A
    // start from (0, 0) to (0, 10) gives sx = -5, sy = 0: a level bar from column 59.5 to 69.5 at
    // row 4.5. It stays square to the course because both map axes share one scale.
    float sx = float(-dz / length * 5), sy = float(dx / length * 5);
    DrawLine(out, cx - sx, cy - sy, cx + sx, cy + sy, 2.5f, Rgb(255, 210, 40));
}

}  // namespace

bool ReadCourseFile(const std::string& path, CoursePoints& out) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "vmq_content: %s is missing\n", path.c_str());
        return false;
    }
    long segments = 0;
    if (!(file >> segments) || segments < 1 || segments > kMaxSegments) {
        std::fprintf(stderr, "vmq_content: %s: the segment count is not 1..%d\n", path.c_str(), kMaxSegments);
        return false;
    }
    // Clears points left from an earlier read, since the loop only appends.
    out = CoursePoints{};
    // N segments have N + 1 end points, hence <=.
    for (long i = 0; i <= segments; ++i) {
        double x, z, h;
        if (!(file >> x >> z >> h)) {
            std::fprintf(stderr, "vmq_content: %s: point %ld cannot be read\n", path.c_str(), i);
            return false;
        }
        out.x.push_back(x);
        out.z.push_back(z);
        out.height.push_back(h);
    }
    return true;
}

bool DrawCourseMap(const CoursePoints& course, int number, Image& out) {
    out = Image(kMapSize, kMapSize);
    // A nearly opaque plate: the course selects draw an unchosen map at 39 % of its opacity.
    FillRoundedBox(out, 0.5f, 0.5f, kMapSize - 0.5f, kMapSize - 0.5f, 8, Rgb(220, 226, 240, 255));
    FillRoundedBox(out, 2.0f, 2.0f, kMapSize - 2.0f, kMapSize - 2.0f, 7, Rgb(8, 12, 28, 235));
    // Later shapes cover earlier ones: the 5.5 wide dark line shows 1.25 pixels of rim on each
    // side of the 3 wide white one.
    DrawCourseLine(out, course, 5.5f, Rgb(0, 0, 0, 220));
    DrawStartLine(out, course);  // under the course line: it shows as a bar across it
    DrawCourseLine(out, course, 3.0f, Rgb(250, 250, 250));
    TextStyle style;
    style.capHeight = 9;
    style.outlineWidth = 2;
    return DrawText(out, 8, 106, 120, 124, "COURSE " + std::to_string(number), style);
}

bool WriteCourseMap(const std::string& dataDir, int number) {
    std::string name = "course" + std::to_string(number) + ".dat";
    CoursePoints course;
    // A missing file leaves the course empty, and both line drawers then draw nothing, so the
    // plate and number still come out.
    if (!ReadCourseFile(dataDir + "/" + name, course))
        std::fprintf(stderr, "vmq_content: map%d.dds is drawn without a course line\n", number);
    Image map;
    // No DDS file is written when the label cannot be drawn.
    return DrawCourseMap(course, number, map) && WriteDds(dataDir + "/map" + std::to_string(number) + ".dds", map);
}
