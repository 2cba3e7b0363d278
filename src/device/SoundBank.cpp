/*
 * Loads PCM wave files into numbered DirectSound buffers and plays them. Init creates the device
 * the buffers come from, so it must succeed before LoadWave, which reads the samples into memory,
 * creates the slot's buffer and copies them in. The loaded flag is set last, and the playback
 * methods do nothing on a slot without it. Slot numbers index the arrays directly, so callers must
 * keep them below kSoundSlotCount. FreeSlot undoes a load, and the destructor frees the slots
 * before the device.
 */
#include "device/SoundBank.h"

#include <cstring>
#include <new>

#include "platform/mmio.h"

namespace {
// Every buffer, the primary one included, has this format whatever the wave file says.
WAVEFORMATEX FixedFormat() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    // The derived fields must agree with the others: 2 channels of 2 bytes make 4 bytes a frame,
    // and 22050 frames of 4 bytes make 88200 bytes a second.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 88200;
    format.cbSize = 0;
    return format;
}

// The wave loader's failures: the file, when open, is closed before the message.
int WaveError(HMMIO file, const char* text) {
    if (file != nullptr) mmioClose(file, 0);
    MessageBoxA(nullptr, text, "error", MB_OK);
    return 0;
}

// A data chunk must not claim more bytes than the file holds after its start, so a lying
// size is never allocated.
bool DataFitsFile(HMMIO file, const MMCKINFO& data) {
    // Seeking to the end gives the file size, and the second seek returns to the first sample,
    // where LoadWave's read must begin. With data starting at byte 44 of a 1044-byte file, a size
    // up to 1000 passes.
    LONG end = mmioSeek(file, 0, SEEK_END);
    if (mmioSeek(file, (LONG)data.dwDataOffset, SEEK_SET) < 0 || end < 0) return false;
    return data.cksize <= (DWORD)end - data.dwDataOffset;
}
}  // namespace

SoundBank::SoundBank() : directSound(nullptr), primaryBuffer(nullptr) {
    for (int i = 0; i < kSoundSlotCount; i++) {
        buffers[i] = nullptr;
        loaded[i] = 0;
        waveData[i] = nullptr;
        waveSize[i] = 0;
    }
}

SoundBank::~SoundBank() {
    // The buffers go before the device object that created them.
    for (uint16_t slot = 0; slot < kSoundSlotCount; slot++) FreeSlot(slot);
    if (primaryBuffer != nullptr) {
        primaryBuffer->Release();
        primaryBuffer = nullptr;
    }
    if (directSound != nullptr) {
        directSound->Release();
        directSound = nullptr;
    }
}

int SoundBank::Init(HWND window) {
    if (FAILED(DirectSoundCreate8(nullptr, &directSound, nullptr))) {
        MessageBoxA(window, "Create DirectSound Error", "Error", MB_OK);
        return 0;
    }
    // Priority level is what allows SetFormat on the primary buffer below. On a failure from here
    // on, the objects already made stay in their fields for the destructor to release.
    if (FAILED(directSound->SetCooperativeLevel(window, DSSCL_PRIORITY))) return 0;
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    // DirectSound requires a primary buffer to be described with zero size and no format; its
    // format is set afterwards through SetFormat.
    description.dwBufferBytes = 0;
    description.lpwfxFormat = nullptr;
    if (FAILED(directSound->CreateSoundBuffer(&description, &primaryBuffer, nullptr))) {
        MessageBoxA(window, "Create SoundBuffer Error", "Error", MB_OK);
        return 0;
    }
    WAVEFORMATEX format = FixedFormat();
    primaryBuffer->SetFormat(&format);
    return 1;
}

int SoundBank::LoadWave(const char* file, uint16_t slot) {
    HMMIO wave = mmioOpenA(file, nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (wave == nullptr) return WaveError(nullptr, "Cannot open file");

    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(wave, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR)
        return WaveError(wave, "This file is not Wave");

    // The first sub-chunk, whatever its id, is taken as the format chunk.
    MMCKINFO formatChunk = {};
    if (mmioDescend(wave, &formatChunk, &riff, 0) != MMSYSERR_NOERROR) return WaveError(wave, "Cannot find fmt");
    WAVEFORMATEX fileFormat;
    // The structure is 18 bytes, while a plain PCM format chunk may hold 16, so the read can run
    // into the next chunk's header. The ascend below seeks to the format chunk's own end, which
    // puts the search for the data chunk back in step.
    if (mmioRead(wave, reinterpret_cast<char*>(&fileFormat), sizeof fileFormat) < (LONG)sizeof fileFormat)
        return WaveError(wave, "Cannot read fmt");
    if (fileFormat.wFormatTag != WAVE_FORMAT_PCM) return WaveError(wave, "This file is not pcm");
    if (mmioAscend(wave, &formatChunk, 0) != MMSYSERR_NOERROR) return WaveError(wave, "Cannot Ascend");

    MMCKINFO data = {};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(wave, &data, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return WaveError(wave, "Cannot find data");
    if (!DataFitsFile(wave, data)) return WaveError(wave, "Cannot read data");

    // The nothrow form returns null when memory runs out, so the failure ends in a message and a 0
    // like the others.
    waveData[slot] = new (std::nothrow) uint8_t[data.cksize];
    waveSize[slot] = data.cksize;
    if (waveData[slot] == nullptr) return WaveError(wave, "Sound memory cannot allocate");
    if (mmioRead(wave, reinterpret_cast<char*>(waveData[slot]), (LONG)data.cksize) < (LONG)data.cksize) {
        delete[] waveData[slot];
        waveData[slot] = nullptr;
        return WaveError(wave, "Cannot read data");
    }
    mmioClose(wave, 0);

    // The file is closed by now, so the failures from here on pass null to WaveError.
    if (!CreateSlotBuffer(slot)) {
        delete[] waveData[slot];
        waveData[slot] = nullptr;
        return WaveError(nullptr, "Cannot create secondery buffer");
    }
    if (!FillBuffer(slot)) {
        delete[] waveData[slot];
        waveData[slot] = nullptr;
        return WaveError(nullptr, "Fillbuffer error");
    }
    // Set only once the buffer is filled, so a slot whose load failed part way is not played.
    loaded[slot] = 1;
    return 1;
}

int SoundBank::CreateSlotBuffer(uint16_t slot) {
    WAVEFORMATEX format = FixedFormat();
    DSBUFFERDESC description = {};
    description.dwSize = sizeof(DSBUFFERDESC);
    // The three control flags are what make SetFrequency, SetPan and SetVolume usable on the
    // buffer. Global focus keeps it audible when another window is active, and deferred location
    // leaves the choice of hardware or software mixing until it is played.
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
                          DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_LOCDEFER;
    description.dwBufferBytes = waveSize[slot];
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(directSound->CreateSoundBuffer(&description, &buffer, nullptr))) {
        MessageBoxA(nullptr, "Create Sound Buffer Error", "error", MB_OK);
        return 0;
    }
    // The query adds a reference of its own for the slot, so the first interface is released
    // whether or not it succeeded.
    HRESULT result = buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffers[slot]));
    buffer->Release();
    if (FAILED(result)) {
        MessageBoxA(nullptr, "Queryinterface Error", "error", MB_OK);
        return 0;
    }
    return 1;
}

int SoundBank::FillBuffer(uint16_t slot) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    HRESULT result = buffers[slot]->Lock(0, waveSize[slot], &region1, &bytes1, &region2, &bytes2, 0);
    // A lost buffer has to be restored before it can be locked, so the lock is tried once more
    // after Restore.
    if (result == DSERR_BUFFERLOST) {
        buffers[slot]->Restore();
        result = buffers[slot]->Lock(0, waveSize[slot], &region1, &bytes1, &region2, &bytes2, 0);
    }
    if (FAILED(result)) return 0;
    // Lock may return the range in two pieces when it wraps round the buffer's end; the second
    // piece continues the samples where the first stopped, at bytes1.
    std::memcpy(region1, waveData[slot], bytes1);
    if (region2 != nullptr) std::memcpy(region2, waveData[slot] + bytes1, bytes2);
    if (FAILED(buffers[slot]->Unlock(region1, bytes1, region2, bytes2))) return 0;
    return 1;
}

void SoundBank::FreeSlot(uint16_t slot) {
    // Tests the buffer and not the loaded flag, so a buffer whose filling failed is still
    // released. An empty slot is left alone, which makes a second call harmless.
    if (buffers[slot] == nullptr) return;
    buffers[slot]->Stop();
    buffers[slot]->Release();
    delete[] waveData[slot];
    waveData[slot] = nullptr;
    buffers[slot] = nullptr;
    loaded[slot] = 0;
}

// Volume 0 is DirectSound's unattenuated level, pan 0 is the centre, and the frequency constant
// selects the buffer's own 22050 Hz.
int SoundBank::Play(uint16_t slot, int loop) { return PlayWith(slot, loop, 0, 0, DSBFREQUENCY_ORIGINAL); }

// The settings stay on the buffer until changed again. Play continues from the current position,
// so a sound that was stopped midway needs Rewind first to start from its beginning. Only a loop
// value of exactly 1 repeats.
int SoundBank::PlayWith(uint16_t slot, int loop, int32_t volume, int32_t pan, uint32_t frequency) {
    if (!loaded[slot]) return 0;
    buffers[slot]->SetPan(pan);
    buffers[slot]->SetVolume(volume);
    buffers[slot]->SetFrequency(frequency);
    return SUCCEEDED(buffers[slot]->Play(0, 0, loop == 1 ? DSBPLAY_LOOPING : 0)) ? 1 : 0;
}

void SoundBank::Stop(uint16_t slot) {
    if (loaded[slot]) buffers[slot]->Stop();
}

void SoundBank::Rewind(uint16_t slot) {
    if (loaded[slot]) buffers[slot]->SetCurrentPosition(0);
}

void SoundBank::SetVolume(uint16_t slot, int32_t volume) {
    if (loaded[slot]) buffers[slot]->SetVolume(volume);
}

void SoundBank::SetPan(uint16_t slot, int32_t pan) {
    if (loaded[slot]) buffers[slot]->SetPan(pan);
}

void SoundBank::SetFrequency(uint16_t slot, uint32_t frequency) {
    if (loaded[slot]) buffers[slot]->SetFrequency(frequency);
}
