// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteSounds(const std::string&) { return true; }
