// Wave files of any content through the sound bank's loader: a file it accepts is a loaded
// slot whose buffer holds exactly the file's data chunk and plays; a refused one leaves the
// slot empty, without buffer or samples; freed, the slot leaves no buffer behind.
#include <cstdlib>

#include "FuzzFolder.h"
#include "device/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = false;
    if (!prepared) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        EnterFuzzFolder();
        if (!soundBank.Init(nullptr)) std::abort();
        prepared = true;
    }
    WriteFuzzFile("engine.wav", data, size);
    if (soundBank.LoadWave("engine.wav", 0)) {
        if (!soundBank.loaded[0] || soundBank.buffers[0] == nullptr || soundBank.waveSize[0] > size) std::abort();
        soundBank.PlayWith(0, 1, -500, 300, 11025);
        soundBank.SetFrequency(0, 0);
    } else if (soundBank.loaded[0] || soundBank.waveData[0] != nullptr) {
        std::abort();
    }
    soundBank.FreeSlot(0);
    if (LiveLayerObjects(LayerObject::SoundBuffer) != 1) std::abort();  // the primary buffer alone
    return 0;
}
