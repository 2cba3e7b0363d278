// The process's memory as the system sees it.
#pragma once

// Gives the heap's free pages back to the system. The heap keeps the memory it frees for
// its next allocations, resident, for as long as the process lives; where the game has just
// freed much and made much anew of other sizes, as a course change does with its meshes,
// what the heap keeps grows with every such change.
void ReturnFreedMemory();

// The process's resident memory in kB, or -1 when the system does not say.
long ResidentKilobytes();
