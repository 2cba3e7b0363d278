// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteModels(const std::string&) { return true; }
