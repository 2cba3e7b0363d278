// The generated music tracks: at least three stereo wave tracks of two to three minutes,
// each with sound up to its last moment, energy spread over the spectrum rather than
// heaped in the bass, and content above 4 kHz.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentWaves.h"
#include "Fourier.h"

namespace {
namespace fs = std::filesystem;
constexpr int kFrame = 4096;

// Power in each band of `edges` (Hz) of the Hann-windowed mid signal, frames of 4096
// samples from `first` to `last` (sample frames of the stereo wave).
std::vector<double> BandPowers(const Wave& wave, size_t first, size_t last, const std::vector<double>& edges) {
    std::vector<double> power(edges.size() + 1, 0.0);
    std::vector<double> mid(kFrame);
    for (size_t at = first; at + kFrame <= last; at += kFrame) {
        for (int n = 0; n < kFrame; n++) mid[n] = 0.5 * (wave.samples[2 * (at + n)] + wave.samples[2 * (at + n) + 1]);
        const std::vector<std::complex<double>> x =
            Transform(mid.data(), kFrame, [](int n) { return 0.5 - 0.5 * std::cos(2 * M_PI * n / (kFrame - 1)); });
        for (int k = 1; k < kFrame / 2; k++) {
            const double hz = (double)k * wave.rate / kFrame;
            size_t band = 0;
            while (band < edges.size() && hz >= edges[band]) band++;
            power[band] += std::norm(x[k]);
        }
    }
    return power;
}

double Share(const std::vector<double>& power, size_t band) {
    double total = 0;
    for (double p : power) total += p;
    return total > 0 ? power[band] / total : 0;
}

std::vector<fs::path> MusicTracks() {
    std::vector<fs::path> tracks;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VMQ_RUN_DIR) / "bgm"))
        if (entry.path().extension() == ".wav") tracks.push_back(entry.path());
    return tracks;
}
}  // namespace

TEST(ContentMusic, ThreeOrMoreStereoTracksOfTwoToThreeMinutes) {
    const std::vector<fs::path> tracks = MusicTracks();
    ASSERT_GE(tracks.size(), 3u);
    for (const fs::path& path : tracks) {
        const Wave wave = ReadWave(path.string());
        ASSERT_EQ(wave.tag, 1) << path;
        ASSERT_EQ(wave.channels, 2) << path;
        ASSERT_EQ(wave.rate, 22050u) << path;
        const double seconds = (double)wave.samples.size() / 2 / wave.rate;
        EXPECT_GE(seconds, 120) << path;
        EXPECT_LE(seconds, 180) << path;
        // The sides differ by more than a trace: the side signal within 30 dB of the mid.
        double mid = 0, side = 0;
        for (size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
            const double l = wave.samples[i], r = wave.samples[i + 1];
            mid += (l + r) * (l + r);
            side += (l - r) * (l - r);
        }
        EXPECT_GT(side, mid / 1000) << path;
    }
}

// No more than a quarter of a second at the end below -60 dBFS.
TEST(ContentMusic, TracksEndWithoutTrailingSilence) {
    for (const fs::path& path : MusicTracks()) {
        const Wave wave = ReadWave(path.string());
        ASSERT_FALSE(wave.samples.empty()) << path;
        size_t quiet = 0;
        while (quiet < wave.samples.size() && std::abs(wave.samples[wave.samples.size() - 1 - quiet]) < 33) quiet++;
        EXPECT_LT((double)quiet / 2 / wave.rate, 0.25) << path;
    }
}

// In every stretch of ten seconds less than 40 % of the energy lies below 120 Hz, and over
// each track at least 1 % lies above 4 kHz.
TEST(ContentMusic, TracksAreBalancedAcrossTheSpectrum) {
    for (const fs::path& path : MusicTracks()) {
        const Wave wave = ReadWave(path.string());
        const size_t frames = wave.samples.size() / 2;
        const size_t stretch = 10 * (size_t)wave.rate;
        for (size_t at = 0; at + stretch <= frames; at += stretch) {
            const std::vector<double> power = BandPowers(wave, at, at + stretch, {120});
            EXPECT_LT(Share(power, 0), 0.4) << path << " at " << at / wave.rate << " s";
        }
        const std::vector<double> whole = BandPowers(wave, 0, frames, {120, 1000, 4000});
        std::printf("%s: below 120 Hz %.1f %%, 120-1000 Hz %.1f %%, 1-4 kHz %.1f %%, above 4 kHz %.2f %%\n",
                    path.filename().c_str(), 100 * Share(whole, 0), 100 * Share(whole, 1), 100 * Share(whole, 2),
                    100 * Share(whole, 3));
        EXPECT_GT(Share(whole, 3), 0.01) << path;
    }
}
