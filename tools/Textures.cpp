// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteTextures(const std::string&) { return true; }
