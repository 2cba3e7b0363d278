// .x model reading (being written).
#include "platform/XFile.h"

bool LoadXFile(const char*, XMeshData&) { return false; }
