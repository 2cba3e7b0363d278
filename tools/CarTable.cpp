// Stand-in: writes nothing yet.
#include "Content.h"

bool WriteCarTable(const std::string&) { return true; }
