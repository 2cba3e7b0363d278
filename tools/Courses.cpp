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
    {{{121, 0, 51, 0, {}},
      {139, 91, 30, 0, {}},
      {66, 106, 26, 0, {}},
      {61, 164, 30, 0, {}},
      {139, 200, 28, 0, {}},
      {37, 243, 40, 0, {}},
      {-121, 236, 45, 0, {}},
      {-127, 152, 34, 0, {}},
      {-66, 115, 32, 0, {}},
      {-140, 40, 30, 0, {}},
      {-109, 0, 36, 0, {}}},
     {},
     Blend::Smooth},
    {{{107, 0, 55, 0.6, {}},
      {165, 70, 45, 1.2, {}},
      {127, 146, 50, 0.4, {}},
      {171, 221, 40, 1.1, {}},
      {75, 266, 45, 1.6, {}},
      {12, 190, 36, 0.8, {}},
      {-57, 241, 40, 1.4, {}},
      {-158, 209, 55, 0.6, {1.3}},
      {-127, 107, 45, 1, {}},
      {-171, 25, 36, 0.4, {}},
      {-101, 0, 40, 0.2, {}}},
     {},
     Blend::Smooth},
    {{{143, 0, 40, 0.4, {}},
      {155, 124, 36, 1.4, {2.2}},
      {93, 162, 28, 1.9, {}},
      {150, 240, 32, 2.6, {3.1}},
      {-25, 261, 45, 2.7, {3.4, 2.8, 3.3}},
      {-37, 186, 32, 2, {}},
      {-148, 162, 36, 1.7, {2.5}},
      {-93, 75, 32, 1, {1.6}},
      {-170, 32, 26, 0.5, {}},
      {-124, 0, 26, 0.2, {}}},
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
