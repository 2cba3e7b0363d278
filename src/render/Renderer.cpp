// Stand-in until the scene is drawn: a frame draws nothing.
#include "render/Renderer.h"

int RenderFrame() { return 1; }
