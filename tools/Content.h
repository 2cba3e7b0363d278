// The content generator: writes every file of the run folder's data/ and bgm/ folders.
// Each writer returns false after printing what failed.
#pragma once

#include <string>

bool WriteCourses(const std::string& dataDir);
bool WriteCarTable(const std::string& dataDir);
bool WriteTextures(const std::string& dataDir);
bool WriteModels(const std::string& dataDir);
bool WriteSounds(const std::string& dataDir);
bool WriteMusic(const std::string& bgmDir);
