// The generated sounds as the race step plays them. The real game writes its mix to a file
// (SDL's disk audio driver) while a script starts a time trial and holds the throttle. The
// data folder is the generated one with the engine sound moved to the left side only and
// the ground sound to the right only, so each is measured alone, and with a course 1 whose
// start straight is long enough for racing speed. The car's speed in each device buffer
// follows from the gain the ground loop plays with, which the race step sets from the speed
// alone (volume trunc(-10000 / (speed x 100 + 1)) hundredths of a decibel). The engine
// must lead the ground sound at every speed and the music sit under the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentWaves.h"
#include "CourseLayout.h"
#include "RunGame.h"
#include "WaveFixtures.h"
#include "platform/AudioDevice.h"
#include "platform/SoundMixer.h"

namespace {
namespace fs = std::filesystem;
constexpr uint32_t kGroundPlaybackHz = 15000;  // the ground loop's rate for the whole run

const fs::path kRunData = fs::path(VMQ_RUN_DIR) / "data";

// The wave with one side kept and the other silenced.
std::vector<int16_t> OneSide(const Wave& wave, int keptSide) {
    std::vector<int16_t> out(wave.samples.size(), 0);
    for (size_t i = keptSide; i < out.size(); i += 2) out[i] = wave.samples[i];
    return out;
}

std::string WaveBytes(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (int16_t s : samples) bytes += Le16((uint16_t)s);
    return PcmWave(bytes);
}

// The game's folder: the generated data with the engine on the left and the ground on the
// right, a silent select sound, and the given music folder (empty when none).
std::string MakeGameFolder(const TempFolder& folder, const std::vector<int16_t>& engine,
                           const std::vector<int16_t>& ground, bool withMusic) {
    const fs::path game = fs::path(folder.path) / "game";
    fs::create_directories(game / "data");
    fs::create_directories(game / "replay");
    if (withMusic)
        fs::create_directory_symlink(fs::path(VMQ_RUN_DIR) / "bgm", game / "bgm");
    else
        fs::create_directories(game / "bgm");
    for (const fs::directory_entry& entry : fs::directory_iterator(kRunData))
        if (entry.path().extension() != ".wav") fs::copy(entry.path(), game / "data" / entry.path().filename());
    folder.Write("game/data/engine.wav", WaveBytes(engine));
    folder.Write("game/data/ground.wav", WaveBytes(ground));
    folder.Write("game/data/select.wav", PcmWave(std::string(4 * 2205, '\0')));
    // Course 1 with a start straight long enough to reach racing speed on the throttle alone.
    LaidOutCourse course;
    if (LayOutCourse({{{310, 0, 60, 0, {}}, {310, 440, 60, 0, {}}, {-310, 440, 60, 0, {}}, {-310, 0, 60, 0, {}}}, {},
                      HeightBlend::Smooth},
                     course))
        WriteCourseFile((game / "data" / "course1.dat").string(), course);
    return game.string();
}

std::vector<int16_t> ReadRecording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = (int16_t)LittleEndian(bytes, 2 * i, 2);
    return samples;
}

// The ground loop as the mixer plays it at full volume and the ground rate from its start,
// for `frames` frames.
std::vector<int16_t> GroundAtFullVolume(const std::vector<int16_t>& ground, size_t frames) {
    SoundMixer mixer;
    MixerVoice& v = mixer.Voice(mixer.ClaimVoice());
    v.samples = ground.data();
    v.frameCount = (uint32_t)(ground.size() / 2);
    v.frequency = kGroundPlaybackHz;
    v.playing = v.looping = true;
    std::vector<int16_t> out(2 * frames, 0);
    for (size_t at = 0; at < frames; at += kAudioChunkFrames)
        mixer.Mix(out.data() + 2 * at, (uint32_t)std::min<size_t>(kAudioChunkFrames, frames - at));
    return out;
}

// A peak from which a device buffer of the ground loop keeps its shape: the 16-bit steps
// are then under half a percent of it.
constexpr int kShapeKeepingPeak = 256;

// The loudest sample on the right side of the device buffer from frame `first`.
int RightPeak(const std::vector<int16_t>& frames, size_t first) {
    int peak = 0;
    for (size_t n = first; n < first + kAudioChunkFrames; n++) peak = std::max(peak, std::abs((int)frames[2 * n + 1]));
    return peak;
}

// The factor by which the recording's right side stands to the full-volume ground over one
// device buffer from frame `first`, where the recording's frame n holds the full-volume
// frame n - `groundStart` + `shift`.
double GroundGain(const std::vector<int16_t>& recorded, const std::vector<int16_t>& full, size_t first, size_t shift,
                  size_t groundStart) {
    double product = 0, square = 0;
    for (size_t n = first; n < first + kAudioChunkFrames; n++) {
        const double reference = full[2 * (n - groundStart + shift) + 1];
        product += recorded[2 * n + 1] * reference;
        square += reference * reference;
    }
    return square > 0 ? product / square : 0;
}

// The speed at which the race step sets a ground volume (hundredths of a decibel):
// volume = trunc(-10000 / (speed x 100 + 1)) solved for the speed.
double SpeedOfGroundGain(double gain) {
    const double volume = 2000 * std::log10(std::max(gain, 1e-6));
    return volume < -1 ? (-10000 / volume - 1) / 100 : 1.0;
}

struct Stretch {
    double enginePower, groundPower, speed;
};

double Dbfs(double power) { return power > 0 ? 10 * std::log10(power / (32768.0 * 32768.0)) : -200; }

// The loudest one-second RMS of a wave file, over both sides.
double LoudestSecondDbfs(const Wave& wave) {
    const size_t second = 2 * (size_t)wave.rate;
    double loudest = -200;
    for (size_t at = 0; at + second <= wave.samples.size(); at += second / 4)
        loudest = std::max(loudest, RmsDbfs(wave.samples.data() + at, second));
    return loudest;
}
}  // namespace

TEST(ContentSoundMix, TheEngineLeadsTheGroundSoundAndTheMusicAtEverySpeed) {
    const Wave engine = ReadWave((kRunData / "engine.wav").string());
    const Wave ground = ReadWave((kRunData / "ground.wav").string());
    ASSERT_EQ(engine.channels, 2);
    ASSERT_EQ(ground.channels, 2);
    const std::vector<int16_t> groundRight = OneSide(ground, 1);

    TempFolder folder;
    const std::string game = MakeGameFolder(folder, OneSide(engine, 0), groundRight, false);
    const std::string recording = folder.path + "/audio.raw";
    const std::string script =
        "pace 1\n"
        "key 50 down 208\nkey 52 up 208\n"  // main menu: the time-trial row
        "key 100 down 45\nkey 102 up 45\n"  // to the car select
        "key 150 down 45\nkey 152 up 45\n"  // to the course select
        "key 200 down 45\n"                 // the race, the throttle held from here
        "quit 1500\n";
    GameProcess run(folder, "mix", script, game,
                    {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIODELAY=0", "SDL_DISKAUDIOFILE=" + recording});
    ASSERT_EQ(run.Wait(), 0) << run.Errors();

    const std::vector<int16_t> frames = ReadRecording(recording);
    size_t raceStart = 0;
    while (2 * raceStart < frames.size() && frames[2 * raceStart] == 0) raceStart++;
    raceStart -= raceStart % kAudioChunkFrames;
    ASSERT_LT(2 * (raceStart + 4 * kAudioChunkFrames), frames.size()) << "no engine sound on the recording";

    // Where the ground loop stands on the recording: the offset into its full-volume sound,
    // within one turn of the loop, that matches the first device buffer after it starts to
    // sound in which it is loud enough to keep its shape. At first its gain leaves only the
    // lowest few steps of the 16-bit samples, and how many buffers that lasts depends on how
    // the device's buffers fell against the frame steps, not on a fixed count.
    size_t groundSounds = raceStart;
    while (2 * groundSounds < frames.size() && frames[2 * groundSounds + 1] == 0) groundSounds++;
    size_t matched = groundSounds - groundSounds % kAudioChunkFrames + kAudioChunkFrames;
    while (2 * (matched + kAudioChunkFrames) <= frames.size() && RightPeak(frames, matched) < kShapeKeepingPeak)
        matched += kAudioChunkFrames;
    ASSERT_LT(2 * (matched + kAudioChunkFrames), frames.size()) << "no ground sound on the recording";
    const size_t turn = (size_t)std::ceil(groundRight.size() / 2 * 22050.0 / kGroundPlaybackHz);
    const std::vector<int16_t> full = GroundAtFullVolume(groundRight, frames.size() / 2 + turn);
    size_t offset = 0;
    double best = -1;
    for (size_t o = matched - groundSounds; o < matched - groundSounds + turn; o++) {
        double product = 0, recordedSquare = 0, referenceSquare = 0;
        for (size_t n = 0; n < kAudioChunkFrames; n++) {
            const double recorded = frames[2 * (matched + n) + 1], reference = full[2 * (o + n) + 1];
            product += recorded * reference;
            recordedSquare += recorded * recorded;
            referenceSquare += reference * reference;
        }
        const double match = product / std::sqrt(recordedSquare * referenceSquare + 1);
        if (match > best) best = match, offset = o;
    }
    ASSERT_GT(best, 0.95) << "the ground loop found on the recording";
    // From where the ground starts to sound, the recording's frame n holds the full-volume
    // frame n - groundSounds + shift.
    const size_t shift = offset - (matched - groundSounds);

    // The race ends where the engine falls silent for good: the game closes and frees the
    // engine's slot before the ground's.
    size_t raceEnd = frames.size() / 2;
    while (raceEnd > raceStart && frames[2 * (raceEnd - 1)] == 0) raceEnd--;
    raceEnd -= raceEnd % kAudioChunkFrames;

    // One stretch a device buffer: the levels of both sides, and the speed from the gain
    // the ground plays with.
    std::vector<Stretch> race;
    for (size_t at = raceStart; at + kAudioChunkFrames <= raceEnd; at += kAudioChunkFrames) {
        Stretch s{0, 0, at < groundSounds ? 0 : SpeedOfGroundGain(GroundGain(frames, full, at, shift, groundSounds))};
        for (size_t n = at; n < at + kAudioChunkFrames; n++) {
            s.enginePower += (double)frames[2 * n] * frames[2 * n] / kAudioChunkFrames;
            s.groundPower += (double)frames[2 * n + 1] * frames[2 * n + 1] / kAudioChunkFrames;
        }
        race.push_back(s);
    }
    // The levels over the buffers around one: nine buffers, about 0.2 s.
    const auto around = [&race](size_t i, double Stretch::*power) {
        double sum = 0;
        int count = 0;
        for (size_t j = i < 4 ? 0 : i - 4; j <= i + 4 && j < race.size(); j++, count++) sum += race[j].*power;
        return Dbfs(sum / count);
    };

    // Around every buffer in which the ground sounds, the engine lies at least 3 dB above it.
    double quietestEngine = 0, topSpeed = 0;
    for (size_t i = 0; i < race.size(); i++) {
        topSpeed = std::max(topSpeed, race[i].speed);
        if (race[i].groundPower == 0) continue;
        const double engine = around(i, &Stretch::enginePower);
        EXPECT_GT(engine, around(i, &Stretch::groundPower) + 3) << "buffer " << i << " at speed " << race[i].speed;
        if (race[i].speed >= 0.1) quietestEngine = std::min(quietestEngine, engine);
    }
    ASSERT_GE(topSpeed, 0.45) << "the run reaches racing speed";

    for (double speed : {0.1, 0.3, 0.45}) {
        const auto at = std::find_if(race.begin(), race.end(), [speed](const Stretch& s) { return s.speed >= speed; });
        const size_t i = (size_t)(at - race.begin());
        std::printf("speed %.2f (%.3f): engine %.1f dBFS RMS, ground %.1f dBFS RMS\n", speed, at->speed,
                    around(i, &Stretch::enginePower), around(i, &Stretch::groundPower));
    }

    // Each music track, even at its loudest second, sits 6 dB under the quietest engine at speed.
    int tracks = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VMQ_RUN_DIR) / "bgm")) {
        if (entry.path().extension() != ".wav") continue;
        tracks++;
        const Wave track = ReadWave(entry.path().string());
        const double loudest = LoudestSecondDbfs(track);
        std::printf("%s: %.1f dBFS RMS, loudest second %.1f\n", entry.path().filename().c_str(),
                    RmsDbfs(track.samples.data(), track.samples.size()), loudest);
        EXPECT_LT(loudest, quietestEngine - 6) << entry.path();
    }
    std::printf("quietest engine at speed 0.1 or more: %.1f dBFS RMS\n", quietestEngine);
    EXPECT_GE(tracks, 1);
}

// The music device plays a track at the level of its file: the recording of the main menu
// (engine and ground muted, no menu action) holds the first track at its own RMS level.
TEST(ContentSoundMix, TheMusicPlaysAtTheLevelOfItsFile) {
    const Wave engine = ReadWave((kRunData / "engine.wav").string());
    const Wave ground = ReadWave((kRunData / "ground.wav").string());
    const Wave first = ReadWave((fs::path(VMQ_RUN_DIR) / "bgm" / "bgm1.wav").string());
    ASSERT_EQ(first.channels, 2);
    TempFolder folder;
    const std::string game = MakeGameFolder(folder, engine.samples, ground.samples, true);
    const std::string recording = folder.path + "/audio.raw";
    GameProcess run(folder, "music", "pace 1\nquit 300\n", game,
                    {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIODELAY=0", "SDL_DISKAUDIOFILE=" + recording});
    ASSERT_EQ(run.Wait(), 0) << run.Errors();

    const std::vector<int16_t> frames = ReadRecording(recording);
    size_t start = 0;
    while (start < frames.size() && frames[start] == 0) start++;
    const size_t span = 2 * 6 * 22050;
    ASSERT_LE(start + span, frames.size()) << "six seconds of music on the recording";
    EXPECT_NEAR(RmsDbfs(frames.data() + start, span), RmsDbfs(first.samples.data(), span), 1.0);
}
