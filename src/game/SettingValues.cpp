// Built-in values of the settings, in force when the settings file is not read at all.
#include "game/SettingValues.h"

int32_t treeCount = 25;
int32_t viewRange = 15;
int32_t ghostEnabled = 0;
