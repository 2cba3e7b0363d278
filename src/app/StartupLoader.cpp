// The start-up loader's globals; InitGame is a stand-in until the course loader, the saved
// files and the graphics device it calls exist: only the initial state is set.
#include "app/StartupLoader.h"

#include "game/GameState.h"

char startDir[256];
IDirect3DTexture9* gameTextures[kGameTextureCount];
int32_t textureCount;
IDirect3DTexture9* courseMapTextures[4];
IDirect3DVertexDeclaration9* meshVertexDecl;
IDirect3DVertexDeclaration9* particleVertexDecl;

int InitGame() {
    gameState = MainMenu;
    menuCursor = 0;
    acceptHeld = 0;
    return 1;
}
