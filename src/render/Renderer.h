// The frame renderer: draws one frame of the current game state.
#pragma once

int RenderFrame();
