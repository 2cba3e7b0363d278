// Stand-in until the start-up loader exists: only the initial state is set.
#include "app/StartupLoader.h"

#include "game/GameState.h"

int InitGame() {
    gameState = MainMenu;
    menuCursor = 0;
    acceptHeld = 0;
    return 1;
}
