// Writes the three course files "course1.dat" to "course3.dat". Each course is a left-hand
// loop starting at the origin along +x, laid out from its corners (CourseLayout.cpp).
//   1: flat; a long start straight and a long back straight, a fast sweeper, two hairpins
//      and a slow S.
//   2: rolls gently over low hills; flowing bends of every speed.
//   3: climbs and falls; crests on its straights lift the car off the ground.
#include <cstdio>

#include "Content.h"
#include "CourseLayout.h"

namespace {

using Blend = HeightBlend;

// x, z, corner radius, height at the corner, heights along the straight leading to it.
const CourseDesign courseDesigns[3] = {
    {{{176, 0, 55, 0, {}},
      {202, 132, 30, 0, {}},
      {97, 154, 22, 0, {}},
      {88, 238, 30, 0, {}},
      {202, 290, 24, 0, {}},
      {53, 352, 40, 0, {}},
      {-176, 343, 45, 0, {}},
      {-185, 220, 35, 0, {}},
      {-97, 167, 28, 0, {}},
      {-194, 53, 40, 0, {}},
      {-158, 0, 50, 0, {}}},
     {},
     Blend::Smooth},
    {{{156, 0, 60, 0.6, {}},
      {239, 101, 45, 1.2, {}},
      {184, 212, 50, 0.4, {}},
      {248, 322, 40, 1.1, {}},
      {110, 386, 45, 1.6, {}},
      {18, 276, 35, 0.8, {}},
      {-83, 350, 40, 1.4, {}},
      {-230, 304, 55, 0.6, {1.3}},
      {-184, 156, 45, 1.0, {}},
      {-248, 37, 35, 0.4, {}},
      {-147, 0, 40, 0.2, {}}},
     {},
     Blend::Smooth},
    {{{207, 0, 40, 0.5, {}},
      {225, 180, 35, 1.6, {2.6}},
      {135, 234, 25, 2.2, {}},
      {207, 342, 40, 3.0, {3.6}},
      {-36, 378, 45, 3.2, {4.2, 3.0, 4.0}},
      {-54, 270, 30, 2.4, {}},
      {-216, 234, 35, 2.0, {2.9}},
      {-135, 108, 30, 1.2, {1.9}},
      {-234, 36, 30, 0.6, {}},
      {-180, 0, 30, 0.2, {}}},
     {},
     Blend::Linear},
};

}  // namespace

bool WriteCourses(const std::string& dataDir) {
    for (int course = 1; course <= 3; ++course) {
        LaidOutCourse points;
        if (!LayOutCourse(courseDesigns[course - 1], points)) {
            std::fprintf(stderr, "course %d cannot be laid out\n", course);
            return false;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/course%d.dat", course);
        if (!WriteCourseFile(dataDir + name, points)) return false;
    }
    return true;
}
