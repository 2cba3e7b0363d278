// File names as the game's files give them, written for a file system whose names ignore
// letter case and separate folders with '\': the file that such a name means here.
#pragma once

#include <string>

// The path of the existing file that `name` names, folder by folder ignoring letter case
// and taking '\' as '/'; an exact match wins over one that differs in case. When nothing
// matches, the name with '/' separators (which then fails to open, as it should).
std::string ResolveWindowsPath(const char* name);
