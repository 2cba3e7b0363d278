// Stand-in until the HUD and menu screens are drawn: the pass draws nothing.
#include "render/SpritePass.h"

void DrawSpritePass() {}
