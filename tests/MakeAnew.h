// One of the game's global objects (input devices, sound bank) made anew as the program's
// start made it, what it held released as the program's end releases it: for a test that
// started it, so that the next test finds it as the program started.
#pragma once

#include <memory>

template <class Object>
void MakeAnew(Object& object) {
    std::destroy_at(&object);
    std::construct_at(&object);
}
