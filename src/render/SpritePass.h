// The 2D pass: the race HUD and the menu screens, drawn as sprites over the 3D view.
#pragma once

// Draws the sprites of the current game state between the 3D view and EndScene.
void DrawSpritePass();
