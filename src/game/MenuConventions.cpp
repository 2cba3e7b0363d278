// The menu conventions shared by the screens.
#include "game/MenuConventions.h"

#include "device/SoundBank.h"
#include "game/ShellState.h"

namespace {
const int32_t silence = -10000;
const uint16_t engineSlot = 0, groundSlot = 1, selectSlot = 2;
}  // namespace

ControlBits MenuInput() { return keyBits | padBits; }

int32_t StepUp(bool held, int32_t value, int32_t top, u32& latch) {
    if (!held) {
        latch = 0;
    } else if (value < top && latch == 0) {
        // With value 1 and top 3, a held control gives 2 once; on the next tick the latch is 1 and
        // 2 is returned unchanged.
        latch = 1;
        return value + 1;
    }
    return value;
}

int32_t StepDown(bool held, int32_t value, int32_t bottom, u32& latch) {
    if (!held) {
        latch = 0;
    } else if (value > bottom && latch == 0) {
        latch = 1;
        return value - 1;
    }
    return value;
}

int32_t StepCursor(ControlBits input, int32_t cursor, int32_t top, CursorLatches& latches) {
    // The back step starts from the forward step's result: with both directions held and both
    // latches free, cursor 1 goes to 2 and back to 1.
    cursor = StepUp(ForwardHeld(input), cursor, top, latches.forward);
    return StepDown(BackHeld(input), cursor, 0, latches.back);
}

// Only tests the latch. The caller must set acceptHeld to 1 when it acts, or the action repeats
// every tick.
bool PressedOnce(ControlBits input, ControlBits controls) { return Held(input, controls) && acceptHeld == 0; }

void ReleaseAcceptLatch(ControlBits input, ControlBits controls) {
    if (!Held(input, controls)) acceptHeld = 0;
}

void PlayMenuSound() {
    if (soundAvailable == 1) soundBank.Play(selectSlot, 0);
}

void MuteCarSounds() {
    if (soundAvailable != 1) return;
    soundBank.SetVolume(engineSlot, silence);
    soundBank.SetVolume(groundSlot, silence);
}
