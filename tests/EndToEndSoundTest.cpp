// The real game writes its sound to a file (SDL's disk audio driver) while a script picks
// a time trial from the menus and holds the throttle. The data folder is the generated
// one with three test waves in place of the sounds: the engine a pure 1050 Hz tone (so its
// pitch shows the playback rate), the ground silent, the select sound a 3150 Hz tone.
// The written audio must show the select tone on the menu actions, no engine in the menus,
// and in the race an engine tone whose pitch rises and whose level is the volume that the
// race step sets for that pitch (volume rpm x 5 - 2000 at frequency rpm x 70 + 5000 Hz).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fourier.h"
#include "RunGame.h"
#include "platform/AudioDevice.h"
#include "WaveFixtures.h"

namespace {
constexpr double kRate = 22050;
constexpr double kEngineTone = 1050;  // 21 samples a period: the loop holds whole periods
constexpr double kSelectTone = 3150;  // 7 samples a period
constexpr double kToneLevel = 16383;  // half of full scale
constexpr int kWindow = kAudioChunkFrames;  // one device buffer

std::string ToneWave(double frequency, uint32_t frames) {
    std::string samples;
    for (uint32_t n = 0; n < frames; n++) {
        int16_t s = (int16_t)std::lrint(kToneLevel * std::sin(2 * M_PI * frequency * n / kRate));
        samples += Le16((uint16_t)s) + Le16((uint16_t)s);
    }
    return PcmWave(samples);
}

// The game's folder: the generated data with the test waves, and empty replay and music
// folders (no music on the recording).
std::string MakeGameFolder(const TempFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path game = fs::path(folder.path) / "game";
    fs::create_directories(game / "data");
    fs::create_directories(game / "replay");
    fs::create_directories(game / "bgm");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VMQ_RUN_DIR) / "data"))
        if (entry.path().extension() != ".wav") fs::copy(entry.path(), game / "data" / entry.path().filename());
    folder.Write("game/data/engine.wav", ToneWave(kEngineTone, 21000));
    folder.Write("game/data/ground.wav", PcmWave(std::string(4000, '\0')));
    folder.Write("game/data/select.wav", ToneWave(kSelectTone, 2205));
    return game.string();
}

// The left channel of one device buffer of the recording (16-bit stereo frames).
std::vector<float> LeftChannelOfBuffer(std::ifstream& recording, size_t buffer) {
    std::string bytes(4 * kWindow, '\0');
    recording.seekg((std::streamoff)(buffer * bytes.size()));
    recording.read(bytes.data(), (std::streamsize)bytes.size());
    std::vector<float> left(kWindow);
    for (int n = 0; n < kWindow; n++) left[n] = (float)(int16_t)((uint8_t)bytes[4 * n] | ((uint8_t)bytes[4 * n + 1] << 8));
    return left;
}

const std::vector<double>& HannWindow() {
    static const std::vector<double> window = [] {
        std::vector<double> w(kWindow);
        for (int n = 0; n < kWindow; n++) w[n] = 0.5 - 0.5 * std::cos(2 * M_PI * n / (kWindow - 1));
        return w;
    }();
    return window;
}

// The amplitude of one frequency in a Hann-windowed stretch (Goertzel's recurrence).
double ToneAmplitude(const float* samples, double frequency) {
    const std::vector<double>& w = HannWindow();
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / kRate);
    double s1 = 0, s2 = 0, weights = 0;
    for (int n = 0; n < kWindow; n++) {
        weights += w[n];
        const double s0 = w[n] * samples[n] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / weights;
}

// Magnitudes of the Hann-windowed stretch's spectrum, bin k at k x 22050 / 512 Hz.
std::vector<double> Spectrum(const float* samples) {
    const std::vector<std::complex<double>> x = Transform(samples, kWindow, [](int n) { return HannWindow()[n]; });
    std::vector<double> magnitude(kWindow / 2);
    for (int k = 0; k < kWindow / 2; k++) magnitude[k] = std::abs(x[k]);
    return magnitude;
}

struct Tone {
    double frequency = 0, amplitude = 0;
};

// The strongest frequency between the engine tone's lowest and highest playback pitch:
// the peak bin, placed between its neighbours by a parabola through their logarithms.
Tone StrongestEngineTone(const float* samples) {
    const double binHz = kRate / kWindow;
    const std::vector<double> magnitude = Spectrum(samples);
    int peak = (int)(270 / binHz);
    for (int k = peak; k <= (int)(920 / binHz); k++)
        if (magnitude[k] > magnitude[peak]) peak = k;
    const double left = std::log(magnitude[peak - 1] + 1e-9), middle = std::log(magnitude[peak] + 1e-9),
                 right = std::log(magnitude[peak + 1] + 1e-9);
    const double denominator = left - 2 * middle + right;
    const double offset = denominator < 0 ? std::clamp(0.5 * (left - right) / denominator, -0.5, 0.5) : 0.0;
    const double frequency = (peak + offset) * binHz;
    return {frequency, ToneAmplitude(samples, frequency)};
}

// The level the race step sets with a playback frequency: rpm from the frequency, then
// the volume from the rpm, in hundredths of a decibel.
double RaceStepLevel(double playbackHz) {
    const double rpm = (playbackHz - 5000) / 70;
    return kToneLevel * std::pow(10.0, (rpm * 5 - 2000) / 2000);
}
}  // namespace

TEST(EndToEndSound, TheRecordingShowsTheSelectSoundAndTheEngineAsTheRaceStepSetsIt) {
    TempFolder folder;
    const std::string game = MakeGameFolder(folder);
    const std::string recording = folder.path + "/audio.raw";
    const std::string script =
        "pace 1\n"                          // every frame step is on the recording
        "key 50 down 208\nkey 52 up 208\n"  // main menu: the time-trial row
        "key 100 down 45\nkey 102 up 45\n"  // to the car select
        "key 400 down 45\nkey 402 up 45\n"  // to the course select
        "key 700 down 45\n"                 // the race, the throttle held from here
        "quit 1800\n";
    // Without a delay the device mixes as fast as it can; paced, each frame step ends only
    // once a whole buffer of the sound it set is mixed, however the threads are scheduled.
    GameProcess run(folder, "sound", script, game,
                    {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIODELAY=0", "SDL_DISKAUDIOFILE=" + recording});
    ASSERT_EQ(run.Wait(), 0) << run.Errors();
    EXPECT_EQ(run.Errors().find("MessageBox"), std::string::npos) << run.Errors();

    // One device buffer is mixed from one state of the buffers, so each is measured alone.
    std::ifstream file(recording, std::ios::binary);
    const size_t buffers = (size_t)std::filesystem::file_size(recording) / (4 * kWindow);
    ASSERT_GT(buffers, 20u) << "the recording is too short";
    std::vector<Tone> engine;
    std::vector<double> select;
    for (size_t b = 0; b < buffers; b++) {
        const std::vector<float> left = LeftChannelOfBuffer(file, b);
        // Most buffers before the race are silent: they hold no tone to look for.
        const bool silent = std::all_of(left.begin(), left.end(), [](float sample) { return sample == 0; });
        engine.push_back(silent ? Tone{} : StrongestEngineTone(left.data()));
        select.push_back(silent ? 0.0 : ToneAmplitude(left.data(), kSelectTone));
    }

    // Each menu action sounds the select tone at full level; the engine is silent in the
    // menus, up to the last of them, which starts the race.
    size_t raceStart = select.size();
    for (size_t i = 0; i < select.size(); i++)
        if (select[i] > 0.25 * kToneLevel && (i == 0 || select[i - 1] <= 0.25 * kToneLevel)) raceStart = i;
    ASSERT_LT(raceStart, select.size()) << "no select sound";
    EXPECT_NEAR(*std::max_element(select.begin(), select.end()), kToneLevel, 0.05 * kToneLevel);
    for (size_t i = 0; i < raceStart; i++) {
        if (select[i] > 100) continue;
        EXPECT_LT(engine[i].amplitude, 50) << "buffer " << i;
    }

    // Whenever the engine sounds, its level is the race step's for its pitch.
    int sounding = 0, matching = 0;
    double lowest = 1e9, highest = 0;
    for (size_t i = raceStart; i < engine.size(); i++) {
        if (engine[i].amplitude < 300 || select[i] > 100) continue;
        const double playbackHz = engine[i].frequency * kRate / kEngineTone;
        lowest = std::min(lowest, playbackHz);
        highest = std::max(highest, playbackHz);
        sounding++;
        const double ratio = engine[i].amplitude / RaceStepLevel(playbackHz);
        if (ratio > 0.9 && ratio < 1.1) matching++;
    }
    EXPECT_GE(sounding, 1100) << "a buffer at least for each of the race's frame steps";
    EXPECT_GE(matching, sounding * 95 / 100) << matching << " of " << sounding << " buffers at the race step's level";
    EXPECT_LT(lowest, 7000) << "the engine idles through the countdown";
    EXPECT_GT(highest, 11000) << "the engine pitch rises as the car accelerates";
}
