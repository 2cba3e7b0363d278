// Fault injection for tests: the next DirectSound call of the armed kind fails once.
#pragma once

enum class DirectSoundFault {
    Create,            // DirectSoundCreate8: no device
    CooperativeLevel,  // SetCooperativeLevel refused
    CreateBuffer,      // CreateSoundBuffer out of memory
    QueryInterface,    // a buffer's QueryInterface finds no interface
    Lock,              // Lock fails
    LostBuffer,        // the buffer is lost: Lock reports it until Restore
    Unlock,            // Unlock fails
};

void FailNextDirectSoundCall(DirectSoundFault fault);
void ClearDirectSoundFaults();
// True once for an armed fault, which it disarms.
bool TakeDirectSoundFault(DirectSoundFault fault);
