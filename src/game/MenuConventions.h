// The conventions every menu screen shares, as helpers for the screens' steps.
//
// A screen step reads its input word once per tick:      ControlBits input = MenuInput();
// mutes the car sounds where the screen does:            MuteCarSounds();
// steps its cursor with its own pair of latches:         menuCursor = StepCursor(input, menuCursor, 3, mainMenuLatches);
// and for a value moved by Left and Right:               selectedCar = StepDown(Held(input, ControlLeft), selectedCar, 0, leftLatch);
//                                                        selectedCar = StepUp(Held(input, ControlRight), selectedCar, carCount - 1, rightLatch);
// acts once on a held Accel, Brake or Menu:              if (PressedOnce(input, ControlAccel)) { ...; acceptHeld = 1; PlayMenuSound(); }
// and frees the accept latch when its controls are up:   ReleaseAcceptLatch(input, ControlAccel | ControlBrake);
#pragma once

#include "game/Controls.h"
#include "game/GameState.h"

// The tick's input word: keyBits | padBits.
ControlBits MenuInput();

// True when any of the given controls is held in the input word.
inline bool Held(ControlBits input, ControlBits controls) { return (input & controls) != 0; }

// The two controls of each cursor direction count as one: forward is ShiftUp or Down,
// back is ShiftDown or Up (with the default keys the two of a pair are one key).
inline bool ForwardHeld(ControlBits input) { return Held(input, ControlShiftUp | ControlDown); }
inline bool BackHeld(ControlBits input) { return Held(input, ControlShiftDown | ControlUp); }

// Edge-latched steps of a value by one. A step is taken when the control is held, the value
// can still move that way (below top / above bottom) and the latch is 0; taking it sets the
// latch. At its end the value is left and the latch not set, so a held control acts again as
// soon as the value can move. The latch is cleared while the control is up. Returns the value.
int32_t StepUp(bool held, int32_t value, int32_t top, u32& latch);
int32_t StepDown(bool held, int32_t value, int32_t bottom, u32& latch);

// One screen's forward and back latches for its cursor.
struct CursorLatches {
    u32 forward;
    u32 back;
};

// The cursor step of the main menu, pause menu, settings screen and replay list: a forward
// step toward top, then a back step toward 0, then the release of each latch whose
// direction is up. Returns the new cursor.
int32_t StepCursor(ControlBits input, int32_t cursor, int32_t top, CursorLatches& latches);

// The accept latch acceptHeld: true when one of the controls is held and the latch is free.
bool PressedOnce(ControlBits input, ControlBits controls);

// Clears acceptHeld when none of the given controls is held.
void ReleaseAcceptLatch(ControlBits input, ControlBits controls);

// The select sound of every accepted action: sound slot 2 once, when sound is available.
void PlayMenuSound();

// Silences the engine and ground loops (slots 0 and 1), when sound is available.
void MuteCarSounds();
