// Each course map carries its course where the race display's map dot puts a car on it: the dot
// is drawn at (563 + x / 5, 303 - z / 5) over the map at (500, 300), z being the game's mirrored z.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ContentImageHelpers.h"
#include "MapWriter.h"
#include "TempFolder.h"

namespace {

constexpr double kPi = 3.141592653589793;

// An oval fixture course in the course file's frame.
CoursePoints FixtureCourse() {
    CoursePoints course;
    const int n = 90;
    for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * (i % n) / n;
        course.x.push_back(250 * std::cos(a) - 20);
        course.z.push_back(200 + 180 * std::sin(a));
        course.height.push_back(0);
    }
    return course;
}

void WriteCourse(const std::string& path, const CoursePoints& course) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%zu\n", course.x.size() - 1);
    for (size_t i = 0; i < course.x.size(); ++i)
        std::fprintf(f, "%E %E %E\n", course.x[i], course.z[i], course.height[i]);
    for (size_t i = 0; i < course.x.size(); ++i) std::fprintf(f, "0\n");
    std::fclose(f);
}

// Screen pixel of the map dot's centre for a car at file-frame (x, zf), as the race display
// computes it, taken back to the map picture drawn at (500, 300).
void DotOnMap(double x, double fileZ, int& column, int& row) {
    double gameZ = -fileZ;
    float left = 563.0f + float(x / 5), top = 303.0f - float(gameZ / 5);
    column = int(std::floor(left + 1.5f)) - 500;
    row = int(std::floor(top + 1.5f)) - 300;
}

bool IsCourseLine(uint32_t pixel) {
    Color c = UnpackArgb(pixel);
    return c.a > 0.95f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

}  // namespace

TEST(CourseMaps, TheMapDotRunsAlongTheDrawnCourse) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    CoursePoints course = FixtureCourse();
    WriteCourse(folder.path + "/course1.dat", course);
    ASSERT_TRUE(WriteCourseMap(folder.path, 1));
    Image map;
    ASSERT_TRUE(ReadArgbDds(folder.path + "/map1.dds", map));
    ASSERT_EQ(map.width, 128);
    ASSERT_EQ(map.height, 128);
    for (size_t i = 0; i + 1 < course.x.size(); ++i)
        for (int step = 0; step < 5; ++step) {
            double t = step / 5.0;
            double x = course.x[i] + (course.x[i + 1] - course.x[i]) * t;
            double z = course.z[i] + (course.z[i + 1] - course.z[i]) * t;
            int column, row;
            DotOnMap(x, z, column, row);
            ASSERT_TRUE(IsCourseLine(map.Pixel(column, row))) << "point " << i << " step " << step;
        }
    // Far from the course (its centre) there is no course line.
    int column, row;
    DotOnMap(-20, 200, column, row);
    EXPECT_FALSE(IsCourseLine(map.Pixel(column, row)));
}

TEST(CourseMaps, AMissingCourseFileStillGivesAMapWithoutACourse) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_TRUE(WriteCourseMap(folder.path, 2));
    Image map;
    ASSERT_TRUE(ReadArgbDds(folder.path + "/map2.dds", map));
    int lines = 0;
    for (uint32_t p : map.argb) lines += IsCourseLine(p);
    EXPECT_LT(lines, 200);  // only the course number is white
}

TEST(CourseMaps, MalformedCourseFilesAreRefused) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const char* cases[] = {"0\n", "600\n", "2\n0 0 0\n5 0 0\n", "abc\n"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        FILE* f = std::fopen((folder.path + "/course1.dat").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
        CoursePoints course;
        EXPECT_FALSE(ReadCourseFile(folder.path + "/course1.dat", course));
    }
}

TEST(CourseMaps, TheGeneratedMapsFollowTheGeneratedCourses) {
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        std::string data = std::string(VMQ_RUN_DIR) + "/data/";
        CoursePoints course;
        if (!ReadCourseFile(data + "course" + std::to_string(number) + ".dat", course))
            GTEST_SKIP() << "the course files are not generated yet";
        Image map;
        ASSERT_TRUE(ReadArgbDds(data + "map" + std::to_string(number) + ".dds", map));
        for (size_t i = 0; i < course.x.size(); ++i) {
            int column, row;
            DotOnMap(course.x[i], course.z[i], column, row);
            ASSERT_TRUE(column >= 0 && row >= 0 && column < map.width && row < map.height) << "point " << i;
            EXPECT_TRUE(IsCourseLine(map.Pixel(column, row))) << "point " << i;
        }
    }
}
