// DirectSound on the audio device (the dummy driver in tests): buffer creation, lock
// regions, controls with their ranges, play flags, lost buffers and the fault hook.
#include <gtest/gtest.h>

#include "platform/AudioDevice.h"
#include "platform/DirectSoundFaults.h"
#include "platform/dsound.h"

namespace {
// 16-bit stereo PCM. A frame is 2 channels * 2 bytes = 4 bytes, so the default rate gives 22050 *
// 4 = 88200 bytes a second; tests choose buffer sizes from these numbers.
WAVEFORMATEX Stereo16(uint32_t rate = 22050) {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = rate * 4;
    return f;
}

// Stores the format pointer as given, so the format must outlive every use of the description. The
// default flags allow volume, pan and frequency control, which Secondary(64, 0) goes without.
DSBUFFERDESC Description(DWORD bytes, WAVEFORMATEX* format, DWORD flags = 0x580E0) {
    DSBUFFERDESC d = {};
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = format;
    return d;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared here and again in TearDown, so a fault armed by one test cannot fail a call in
        // another.
        ClearDirectSoundFaults();
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
        ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // Null when DirectSoundCreate8 failed in SetUp, since TearDown runs even then.
        if (ds != nullptr) ds->Release();
        ClearDirectSoundFaults();
    }
    // Creates a buffer, asks it for the version 8 interface and drops the first reference. The
    // caller owns the one that remains and must release it; the result is null if creation failed.
    IDirectSoundBuffer8* Secondary(DWORD bytes, DWORD flags = 0x580E0) {
        WAVEFORMATEX format = Stereo16();
        DSBUFFERDESC d = Description(bytes, &format, flags);
        IDirectSoundBuffer* first = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&d, &first, nullptr), DS_OK);
        if (first == nullptr) return nullptr;
        IDirectSoundBuffer8* buffer = nullptr;
        EXPECT_EQ(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), DS_OK);
        first->Release();
        return buffer;
    }
    IDirectSound8* ds = nullptr;
};
}  // namespace

TEST_F(DirectSoundTest, PrimaryBufferTakesTheFormatOnly) {
    // A primary buffer is described with no size and no format; the format is set afterwards, and
    // its memory cannot be locked.
    DSBUFFERDESC d = Description(0, nullptr, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME);
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    WAVEFORMATEX format = Stereo16();
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    void* region = nullptr;
    DWORD bytes = 0;
    EXPECT_TRUE(FAILED(primary->Lock(0, 4, &region, &bytes, nullptr, nullptr, 0)));
    EXPECT_EQ(primary->Release(), 0u);
}

TEST_F(DirectSoundTest, CreationChecksDescriptionFormatAndVoiceCount) {
    WAVEFORMATEX mono = Stereo16();
    mono.nChannels = 1;
    mono.nBlockAlign = 2;
    WAVEFORMATEX stereo = Stereo16();
    struct Case {
        DSBUFFERDESC description;
        HRESULT result;
    } cases[] = {
        {Description(0, &stereo), DSERR_INVALIDPARAM},
        {Description(64, nullptr), DSERR_INVALIDPARAM},
        {Description(64, &mono), DSERR_BADFORMAT},
        {Description(64, &stereo), DSERR_INVALIDPARAM},
    };
    // This description is valid but for its size field, so that field alone must cause the
    // refusal. It is changed here because Description always fills it in.
    cases[3].description.dwSize = 0;
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&c.description, &buffer, nullptr), c.result);
        // A failed creation must leave the caller's pointer null.
        EXPECT_EQ(buffer, nullptr);
    }

    IDirectSoundBuffer8* buffers[SoundMixer::kVoiceCount];
    // Each secondary buffer takes a mixer voice. With all of them taken, even a valid description
    // fails with DSERR_OUTOFMEMORY.
    for (auto& b : buffers) b = Secondary(64);
    DSBUFFERDESC d = Description(64, &stereo);
    IDirectSoundBuffer* extra = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &extra, nullptr), DSERR_OUTOFMEMORY);
    for (auto& b : buffers) b->Release();
}

TEST_F(DirectSoundTest, LockGivesOneRegionOrTwoWhenItWraps) {
    IDirectSoundBuffer8* buffer = Secondary(64);
    void *r1 = nullptr, *r2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 64u);
    EXPECT_EQ(r2, nullptr);
    EXPECT_EQ(n2, 0u);
    EXPECT_EQ(buffer->Unlock(r1, n1, r2, n2), DS_OK);

    // 48 + 32 = 80 runs past the end at 64, so the first region is bytes 48 to 63 and the second
    // is bytes 0 to 15. The start of the first is therefore 48 bytes after the start of the
    // second.
    ASSERT_EQ(buffer->Lock(48, 32, &r1, &n1, &r2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 16u);
    EXPECT_EQ(n2, 16u);
    EXPECT_EQ(static_cast<char*>(r1) - static_cast<char*>(r2), 48);
    EXPECT_EQ(buffer->Unlock(r1, n1, r2, n2), DS_OK);

    int outside = 0;
    // Unlock must refuse a pointer that does not lie in the buffer.
    EXPECT_EQ(buffer->Unlock(&outside, 4, nullptr, 0), DSERR_INVALIDPARAM);
    // The last valid offset is 63, and a lock may not be longer than the buffer; both calls go one
    // step too far.
    EXPECT_EQ(buffer->Lock(64, 4, &r1, &n1, &r2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 65, &r1, &n1, &r2, &n2, 0), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(DirectSoundTest, ControlsTakeTheirRangesAndReachTheMixerVoice) {
    // 400 bytes are 100 frames, a length that picks out this buffer's voice in the mixer below.
    IDirectSoundBuffer8* buffer = Secondary(400);
    EXPECT_EQ(buffer->SetVolume(-600), DS_OK);
    EXPECT_EQ(buffer->SetPan(2500), DS_OK);
    EXPECT_EQ(buffer->SetFrequency(44100), DS_OK);
    // Each rejected value lies one step outside its range: volume -10000 to 0, pan up to 10000,
    // frequency 100 to 200000. The mixer check below shows that the earlier values survive these
    // refusals.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(400), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(200), DS_OK);
    DWORD play = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), DS_OK);
    // The buffer is not playing, so the play cursor stays where it was set.
    EXPECT_EQ(play, 200u);
    {
        // The voices are read under the mixer's mutex, and the inner block releases it before the
        // next call on the buffer.
        std::lock_guard<std::mutex> guard(DeviceMixer().Lock());
        bool found = false;
        for (int v = 0; v < SoundMixer::kVoiceCount; v++) {
            const MixerVoice& voice = DeviceMixer().Voice(v);
            if (voice.frameCount != 100) continue;
            found = true;
            EXPECT_EQ(voice.volume, -600);
            EXPECT_EQ(voice.pan, 2500);
            EXPECT_EQ(voice.frequency, 44100u);
            // The format's own rate stays apart from the playback frequency, which is what lets
            // DSBFREQUENCY_ORIGINAL go back to it.
            EXPECT_EQ(voice.ownRate, 22050u);
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    buffer->Release();

    IDirectSoundBuffer8* plain = Secondary(64, 0);
    // 0 is a legal value for all three controls, so the error comes from the missing control flags
    // and not from the argument.
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(0), DSERR_CONTROLUNAVAIL);
    plain->Release();
}

TEST_F(DirectSoundTest, PlayLoopsOnlyWithTheLoopingFlagAndStopHolds) {
    // One second of sound, long enough to be still playing when the status is read.
    IDirectSoundBuffer8* buffer = Secondary(88200);
    DWORD status = 0;
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    ASSERT_EQ(buffer->Stop(), DS_OK);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    buffer->GetStatus(&status);
    EXPECT_EQ(status & DSBSTATUS_LOOPING, 0u);
    // The first argument of Play is reserved and must be 0.
    EXPECT_EQ(buffer->Play(1, 0, 0), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST_F(DirectSoundTest, ALostBufferLocksAgainAfterRestore) {
    IDirectSoundBuffer8* buffer = Secondary(64);
    void *r1 = nullptr, *r2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // Unlike the other faults, this one lasts: Lock fails twice and Play fails too, until Restore
    // brings the buffer back.
    FailNextDirectSoundCall(DirectSoundFault::LostBuffer);
    EXPECT_EQ(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DS_OK);
    EXPECT_EQ(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0), DS_OK);
    EXPECT_EQ(buffer->Unlock(r1, n1, r2, n2), DS_OK);
    buffer->Release();
}

TEST_F(DirectSoundTest, ArmedFaultsFailTheirCallOnce) {
    // Each fault is armed just before the call it should hit. The same call is then repeated where
    // the test goes on to need it, which shows that the fault was used up.
    FailNextDirectSoundCall(DirectSoundFault::Create);
    IDirectSound8* second = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &second, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(second, nullptr);
    FailNextDirectSoundCall(DirectSoundFault::CooperativeLevel);
    EXPECT_TRUE(FAILED(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY)));
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);

    WAVEFORMATEX format = Stereo16();
    DSBUFFERDESC d = Description(64, &format);
    IDirectSoundBuffer* first = nullptr;
    FailNextDirectSoundCall(DirectSoundFault::CreateBuffer);
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &first, nullptr), DSERR_OUTOFMEMORY);
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &first, nullptr), DS_OK);
    IDirectSoundBuffer8* buffer = nullptr;
    FailNextDirectSoundCall(DirectSoundFault::QueryInterface);
    EXPECT_EQ(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), DSERR_NOINTERFACE);
    EXPECT_EQ(buffer, nullptr);
    ASSERT_EQ(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), DS_OK);
    // Both interfaces share one reference count: 1 is left after this release, and the last
    // release at the end returns 0.
    EXPECT_EQ(first->Release(), 1u);

    void *r1 = nullptr, *r2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    FailNextDirectSoundCall(DirectSoundFault::Lock);
    EXPECT_TRUE(FAILED(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0)));
    ASSERT_EQ(buffer->Lock(0, 64, &r1, &n1, &r2, &n2, 0), DS_OK);
    FailNextDirectSoundCall(DirectSoundFault::Unlock);
    EXPECT_TRUE(FAILED(buffer->Unlock(r1, n1, r2, n2)));
    EXPECT_EQ(buffer->Release(), 0u);
}
