// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteMusic(const std::string&) { return true; }
