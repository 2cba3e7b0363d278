// Control mapping: each keyboard and controller slot sets its ControlBits value.
#include "game/Controls.h"

const uint32_t controlBitTable[10] = {4, 8, 16, 32, 256, 512, 64, 128, 1, 2};
uint32_t keyCodes[10];
uint32_t padButtons[6];
ControlBits keyBits;
ControlBits padBits;
