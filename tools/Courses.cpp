// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteCourses(const std::string&) { return true; }
