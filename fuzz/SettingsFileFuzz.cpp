// Settings files of any content: every value is read, and the controls read with whatever
// key codes and button numbers they hold stay inside the input devices' state.
#include "FuzzFolder.h"
#include "app/Settings.h"
#include "game/Controls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzFolder();
    WriteFuzzFile("VMQ.ini", data, size);
    ReadSettingsFile("VMQ.ini");
    ReadControls();
    return 0;
}
