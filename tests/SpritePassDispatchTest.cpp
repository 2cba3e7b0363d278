// The 2D pass: one Begin and End around the sprites of the state; nothing for a state above
// 20; nothing at all, not even End, when Begin fails.
#include "SpriteRecorder.h"

using SpritePassDispatch = SpritePassTest;

TEST_F(SpritePassDispatch, AStateAbove20DrawsNothingBetweenBeginAndEnd) {
    for (u32 state : {21u, 22u, 0xFFFFFFFFu}) {
        DrawPassIn(state);
        ExpectCalls({});
    }
}

TEST_F(SpritePassDispatch, EveryStateUpTo20DrawsInsideOnePass) {
    for (u32 state = 0; state <= 20; ++state) {
        SCOPED_TRACE(state);
        menuCursor = 0;
        DrawPassIn(state);
        EXPECT_EQ(recorder.begins, 1);
        EXPECT_EQ(recorder.ends, 1);
        EXPECT_EQ(recorder.drawsOutsidePass, 0);
        EXPECT_FALSE(recorder.calls.empty());
    }
}

TEST_F(SpritePassDispatch, AFailedBeginSkipsThePass) {
    recorder.failBegin = true;
    gameState = MainMenu;
    DrawSpritePass();
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 0);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SpritePassDispatch, AScreenWhoseSheetFailedToLoadDrawsTheRest) {
    gameState = MainMenu;
    gameTextures[12] = nullptr;  // every word of the menu
    DrawSpritePass();
    SpriteCall title = WholeCall(GameTexture(15), 64, 20);
    title.scaling = D3DXVECTOR2(2, 2);
    ExpectCalls({title});
}
