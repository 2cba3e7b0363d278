// DirectSound 8 on the device mixer: the device object holds one reference to the audio
// device; each secondary buffer owns its sample memory and one mixer voice.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/DirectSoundFaults.h"
#include "platform/LiveObjects.h"
#include "platform/RefCounted.h"
#include "platform/dsound.h"

// Turns DirectSound calls into changes of mixer voices. DirectSoundCreate8 acquires the audio
// device and returns a SoundDevice; its CreateSoundBuffer checks the description, claims a voice
// and builds a SecondaryBuffer whose memory the voice reads directly. Voice fields are shared with
// the mixer, so the buffers touch them only under DeviceMixer().Lock(). A secondary buffer keeps
// its SoundDevice alive, and so the audio device too, until the buffer itself is gone. Armed
// one-shot faults make chosen calls fail.
const GUID IID_IDirectSoundBuffer = {0x564d5101, 0x0001, 0x0001, {0x53, 0x42, 0, 0, 0, 0, 0, 1}};
const GUID IID_IDirectSoundBuffer8 = {0x564d5101, 0x0001, 0x0008, {0x53, 0x42, 0, 0, 0, 0, 0, 8}};

namespace {
// One bit for each fault; TakeDirectSoundFault tests and clears a bit in a single atomic step, so
// an armed fault is consumed by one call only.
std::atomic<unsigned> armedFaults{0};

unsigned FaultBit(DirectSoundFault fault) { return 1u << (unsigned)fault; }

// The one sample layout accepted: two 16-bit channels, thus 4 bytes a frame. The divisions and
// multiplications by 4 in SecondaryBuffer rest on this check.
bool IsFixedPcm16Stereo(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && f.nChannels == 2 && f.wBitsPerSample == 16 &&
           f.nBlockAlign == 4 && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// Interface lookup shared by both kinds of buffer.
class BufferObject : public RefCounted<IDirectSoundBuffer8> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return DSERR_INVALIDPARAM;
        *object = nullptr;
        if (TakeDirectSoundFault(DirectSoundFault::QueryInterface)) return DSERR_NOINTERFACE;
        if (!IsEqualGUID(iid, IID_IDirectSoundBuffer) && !IsEqualGUID(iid, IID_IDirectSoundBuffer8))
            return DSERR_NOINTERFACE;
        // Counts the new reference before the pointer is handed out; both interface IDs yield the
        // same object.
        AddRef();
        *object = static_cast<IDirectSoundBuffer8*>(this);
        return DS_OK;
    }

private:
    LiveObject<LayerObject::SoundBuffer> live;
};

// The primary buffer only names the output format; the device's own format never changes.
class PrimaryBuffer final : public BufferObject {
public:
    HRESULT GetStatus(DWORD* status) override {
        if (status == nullptr) return DSERR_INVALIDPARAM;
        *status = 0;
        return DS_OK;
    }
    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Stop() override { return DSERR_INVALIDCALL; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    // Checks the format tag and then drops the format: a PCM format of any rate is accepted but
    // changes nothing.
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
        return DS_OK;
    }
    HRESULT SetVolume(LONG) override { return DSERR_INVALIDCALL; }
    HRESULT SetPan(LONG) override { return DSERR_INVALIDCALL; }
    HRESULT SetFrequency(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Restore() override { return DS_OK; }
};

// The voice points into this object's memory, so the vector must not be resized and the voice must
// be freed before the vector goes.
class SecondaryBuffer final : public BufferObject {
public:
    SecondaryBuffer(IDirectSound8* owner, int voice, const DSBUFFERDESC& description)
        : owner(owner), voice(voice), flags(description.dwFlags), bytes(description.dwBufferBytes),
          memory((description.dwBufferBytes + 1) / 2) {
        // Matched by the Release in the destructor; without it the caller could release the device
        // while the buffer's voice is still in use.
        owner->AddRef();
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        MixerVoice& v = DeviceMixer().Voice(voice);
        v.samples = memory.data();
        // Whole frames only: a size of 1002 bytes gives 250 frames and the last 2 bytes are not
        // played. The memory itself is rounded up to whole samples so that every byte can still be
        // locked.
        v.frameCount = bytes / 4;
        v.ownRate = description.lpwfxFormat->nSamplesPerSec;
    }
    ~SecondaryBuffer() override {
        // The voice goes first, while the samples it points to still exist, since members are
        // destroyed after this body. The owner goes last, because its release may shut the audio
        // device down.
        DeviceMixer().FreeVoice(voice);
        owner->Release();
    }

    HRESULT GetStatus(DWORD* status) override {
        if (status == nullptr) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        // The looping bit is reported only while the voice plays, although the voice keeps its
        // loop flag after Stop.
        const MixerVoice& v = DeviceMixer().Voice(voice);
        *status = (v.playing ? DSBSTATUS_PLAYING : 0) | (v.playing && v.looping ? DSBSTATUS_LOOPING : 0) |
                  (lost ? DSBSTATUS_BUFFERLOST : 0);
        return DS_OK;
    }
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override {
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        // The shift drops the fraction of a frame from the fixed-point position, and the factor 4
        // turns frames into bytes. Both cursors get this same value, and either pointer may be
        // null.
        DWORD play = (DWORD)(DeviceMixer().Voice(voice).position >> SoundMixer::kPositionBits) * 4;
        if (playCursor != nullptr) *playCursor = play;
        if (writeCursor != nullptr) *writeCursor = play;
        return DS_OK;
    }
    // Gives the locked span as one region, or two when it wraps past the end.
    HRESULT Lock(DWORD offset, DWORD count, void** region1, DWORD* bytes1, void** region2, DWORD* bytes2,
                 DWORD) override {
        // These bounds make the arithmetic below hold: offset < bytes keeps bytes - offset above
        // zero, and count <= bytes keeps the wrapped part from running into the first region.
        if (region1 == nullptr || bytes1 == nullptr || offset >= bytes || count == 0 || count > bytes)
            return DSERR_INVALIDPARAM;
        // The fault marks the buffer itself as lost, so further Lock and Play calls fail as well
        // until Restore.
        if (TakeDirectSoundFault(DirectSoundFault::LostBuffer)) lost = true;
        if (lost) return DSERR_BUFFERLOST;
        if (TakeDirectSoundFault(DirectSoundFault::Lock)) return DSERR_GENERIC;
        uint8_t* base = reinterpret_cast<uint8_t*>(memory.data());
        // The first region runs to the end of the buffer at most. With bytes 1000, offset 900 and
        // count 300 it takes 100 bytes, and the remaining 200 start again at base.
        DWORD first = count < bytes - offset ? count : bytes - offset;
        *region1 = base + offset;
        *bytes1 = first;
        if (region2 != nullptr) *region2 = first < count ? base : nullptr;
        if (bytes2 != nullptr) *bytes2 = count - first;
        if (first < count && region2 == nullptr) return DSERR_INVALIDPARAM;
        return DS_OK;
    }
    // Only checks the regions: Lock gave pointers into the voice's own samples, so what was
    // written is already in place. A second region can start only at base, because that is where
    // Lock wraps to.
    HRESULT Unlock(void* region1, DWORD bytes1, void* region2, DWORD bytes2) override {
        uint8_t* base = reinterpret_cast<uint8_t*>(memory.data());
        if (region1 < base || region1 >= base + bytes || bytes1 > bytes) return DSERR_INVALIDPARAM;
        if (region2 != nullptr && (region2 != base || bytes2 > bytes)) return DSERR_INVALIDPARAM;
        if (TakeDirectSoundFault(DirectSoundFault::Unlock)) return DSERR_GENERIC;
        return DS_OK;
    }
    // Starts from the current position; a buffer that is playing goes on, taking the new
    // loop flag.
    HRESULT Play(DWORD reserved, DWORD, DWORD playFlags) override {
        if (reserved != 0) return DSERR_INVALIDPARAM;
        if (lost) return DSERR_BUFFERLOST;
        // Taken after the checks that need no voice data; from here the mixer cannot see playing
        // and looping half updated.
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        MixerVoice& v = DeviceMixer().Voice(voice);
        v.playing = true;
        v.looping = (playFlags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    // Leaves the position alone, so a later Play resumes where the sound stopped.
    HRESULT Stop() override {
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        DeviceMixer().Voice(voice).playing = false;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD position) override {
        if (position >= bytes) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        // Rounds down to a whole frame before shifting into fixed point: byte 10 becomes frame 2,
        // which GetCurrentPosition reports as 8.
        DeviceMixer().Voice(voice).position = (uint64_t)(position / 4) << SoundMixer::kPositionBits;
        return DS_OK;
    }
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    HRESULT SetVolume(LONG volume) override {
        // A control has to be requested in the description's flags when the buffer is created;
        // SetPan and SetFrequency apply the same rule with their own flags.
        if ((flags & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        DeviceMixer().Voice(voice).volume = volume;
        return DS_OK;
    }
    HRESULT SetPan(LONG pan) override {
        if ((flags & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        DeviceMixer().Voice(voice).pan = pan;
        return DS_OK;
    }
    HRESULT SetFrequency(DWORD frequency) override {
        if ((flags & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
        // DSBFREQUENCY_ORIGINAL lies outside the permitted range and is let through separately; it
        // stands for the buffer's own rate, kept in ownRate.
        if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
            return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        DeviceMixer().Voice(voice).frequency = frequency;
        return DS_OK;
    }
    // The memory of a lost buffer is undefined after Restore until it is filled again.
    HRESULT Restore() override {
        // Only the flag changes: the voice's position, play state and settings stay as they were.
        lost = false;
        return DS_OK;
    }

private:
    IDirectSound8* owner;
    int voice;
    DWORD flags;
    DWORD bytes;
    std::vector<int16_t> memory;
    bool lost = false;
};

// Holds one reference to the audio device for its whole life.
class SoundDevice final : public RefCounted<IDirectSound8> {
public:
    // Gives back the reference that DirectSoundCreate8 acquired before constructing this object,
    // so the two must stay paired.
    ~SoundDevice() override { ReleaseAudioDevice(); }
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object != nullptr) *object = nullptr;
        return DSERR_NOINTERFACE;
    }
    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        if (TakeDirectSoundFault(DirectSoundFault::CooperativeLevel)) return DSERR_GENERIC;
        return DS_OK;
    }
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer) override {
        // The output pointer is cleared before the other checks, so a failed call leaves the
        // caller with null.
        if (buffer == nullptr) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (description == nullptr || description->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr)
            return DSERR_INVALIDPARAM;
        if (TakeDirectSoundFault(DirectSoundFault::CreateBuffer)) return DSERR_OUTOFMEMORY;
        if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) return CreatePrimary(*description, buffer);
        return CreateSecondary(*description, buffer);
    }

private:
    static HRESULT CreatePrimary(const DSBUFFERDESC& description, IDirectSoundBuffer** buffer) {
        // A primary buffer has no size or format at creation; a description that gives either is
        // refused.
        if (description.dwBufferBytes != 0 || description.lpwfxFormat != nullptr) return DSERR_INVALIDPARAM;
        *buffer = new PrimaryBuffer();
        return DS_OK;
    }
    HRESULT CreateSecondary(const DSBUFFERDESC& description, IDirectSoundBuffer** buffer) {
        if (description.dwBufferBytes < DSBSIZE_MIN || description.dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        if (description.lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
        if (!IsFixedPcm16Stereo(*description.lpwfxFormat)) return DSERR_BADFORMAT;
        // Claimed only after the description has passed, so that a refused one cannot leak a
        // voice. From here the new SecondaryBuffer owns the voice and frees it in its destructor.
        int voice = DeviceMixer().ClaimVoice();
        if (voice < 0) return DSERR_OUTOFMEMORY;
        *buffer = new SecondaryBuffer(this, voice, description);
        return DS_OK;
    }
};
}  // namespace

void FailNextDirectSoundCall(DirectSoundFault fault) { armedFaults |= FaultBit(fault); }
void ClearDirectSoundFaults() { armedFaults = 0; }
// fetch_and returns the bits as they were before clearing, which tells whether this fault was
// armed; other armed faults are untouched.
bool TakeDirectSoundFault(DirectSoundFault fault) {
    return (armedFaults.fetch_and(~FaultBit(fault)) & FaultBit(fault)) != 0;
}

HRESULT DirectSoundCreate8(LPCGUID device, IDirectSound8** directSound, void* outer) {
    if (directSound == nullptr || outer != nullptr) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    // Only the default device, given as null, is available.
    if (device != nullptr) return DSERR_NODRIVER;
    // The fault is tested first, so a forced failure returns without acquiring the audio device
    // and there is nothing to give back.
    if (TakeDirectSoundFault(DirectSoundFault::Create) || !AcquireAudioDevice()) return DSERR_NODRIVER;
    *directSound = new SoundDevice();
    return DS_OK;
}
