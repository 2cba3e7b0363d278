// The two background tracks of the music folder, both original:
// - "bgm1.wav": a driving D-minor synth track at 132 beats a minute, rendered here by the
//   small synthesiser (22050 Hz mono, about 51 seconds);
// - "bgm2.mid": an E-minor General MIDI track at 150 beats a minute (about 51 seconds),
//   played by the music device's MIDI synthesiser.
// Both follow one plan: an intro of drums and bass, then pads, then an arpeggio, then the
// tune, and a short close.
#include <cmath>
#include <vector>

#include "Content.h"
#include "MidiWriter.h"
#include "MusicSynth.h"
#include "WaveWriter.h"

namespace {
struct Chord {
    int root;       // MIDI key of the bass root in octave 2
    int tones[3];   // pad voicing
};

struct TuneNote {
    double beats;
    int key;
};

// A tune of eight bars, four beats each.
struct Tune {
    std::vector<TuneNote> bars[8];
};

// Bars 1-4 stated, 5-7 repeated, 8 a closing bar.
Tune FourBarTune(const std::vector<TuneNote> first[4], const std::vector<TuneNote>& close) {
    Tune tune;
    for (int i = 0; i < 4; i++) tune.bars[i] = first[i];
    for (int i = 0; i < 3; i++) tune.bars[4 + i] = first[i];
    tune.bars[7] = close;
    return tune;
}

// Up and down the chord over two octaves, one step a sixteenth.
int ArpeggioKey(const Chord& chord, int step) {
    static const int pattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    int i = pattern[step % 8];
    return chord.tones[i % 3] + 24 + 12 * (i / 3);
}

// ---- bgm1.wav --------------------------------------------------------------------------

const Chord kTrack1Chords[4] = {{38, {50, 53, 57}}, {34, {46, 50, 53}}, {36, {48, 52, 55}}, {33, {45, 49, 52}}};

Tune Track1Tune() {
    const std::vector<TuneNote> first[4] = {
        {{1, 81}, {0.5, 77}, {0.5, 81}, {1, 86}, {0.5, 84}, {0.5, 81}},
        {{1.5, 82}, {0.5, 81}, {1, 77}, {1, 74}},
        {{0.5, 76}, {0.5, 79}, {1, 84}, {0.5, 82}, {0.5, 81}, {1, 79}},
        {{1.5, 81}, {0.5, 79}, {1, 76}, {1, 73}},
    };
    return FourBarTune(first, {{2, 81}, {1, 76}, {1, 69}});
}

// Sections in bars: 2 intro, 8 pads, 8 arpeggio, 8 tune, 2 close.
std::vector<float> RenderTrack1() {
    const double beat = 60.0 / 132.0;
    const double bar = 4 * beat;
    const int bars = 28;
    SynthTrack track(bars * bar + 2.0);
    const Tune tune = Track1Tune();
    const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int b = 0; b < bars; b++) {
        const double t0 = b * bar;
        const Chord& chord = kTrack1Chords[(b / 2) % 4];
        const bool closing = b >= 26;
        for (int q = 0; q < 4; q++) {
            if (!closing || q == 0) track.Kick(t0 + q * beat, 0.9f);
            if (b >= 2 && !closing && q % 2 == 1) track.Snare(t0 + q * beat, 0.35f);
            track.HiHat(t0 + (q + 0.5) * beat, 0.15f);
            if (b >= 18 && !closing) track.HiHat(t0 + q * beat, 0.08f);
        }
        for (int e = 0; e < 8 && !closing; e++) track.Bass(t0 + e * beat / 2, beat / 2, chord.root + bassPattern[e], 0.3f);
        if (b >= 2)
            for (int tone : chord.tones) track.Pad(t0, bar, tone, closing ? 0.16f : 0.12f);
        if (b >= 10 && b < 18)
            for (int s = 0; s < 16; s++) track.Lead(t0 + s * beat / 4, beat / 4, ArpeggioKey(chord, s), 0.09f);
        if (b >= 18 && b < 26) {
            double at = t0;
            for (const TuneNote& n : tune.bars[b - 18]) {
                track.Lead(at, n.beats * beat, n.key, 0.2f);
                at += n.beats * beat;
            }
        }
    }
    std::vector<float>& s = track.samples;
    const size_t fadeStart = (size_t)((bars - 1) * bar * kSynthRate);
    for (size_t i = fadeStart; i < s.size(); i++) s[i] *= (float)std::exp(-(double)(i - fadeStart) / (0.8 * kSynthRate));
    NormalisePeak(s, 0.6f);
    return s;
}

// ---- bgm2.mid --------------------------------------------------------------------------

constexpr uint8_t kLeadChannel = 0;
constexpr uint8_t kBassChannel = 1;
constexpr uint8_t kPadChannel = 2;
constexpr uint8_t kArpeggioChannel = 3;
constexpr uint8_t kDrumChannel = 9;
constexpr uint8_t kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49;

const Chord kTrack2Chords[4] = {{40, {52, 55, 59}}, {36, {48, 52, 55}}, {43, {50, 55, 59}}, {38, {50, 54, 57}}};

Tune Track2Tune() {
    const std::vector<TuneNote> first[4] = {
        {{1, 83}, {0.5, 79}, {0.5, 76}, {0.5, 83}, {0.5, 84}, {1, 83}},
        {{1.5, 79}, {0.5, 76}, {1, 79}, {1, 81}},
        {{0.5, 83}, {0.5, 86}, {0.5, 83}, {0.5, 79}, {1, 86}, {1, 88}},
        {{1.5, 86}, {0.5, 84}, {1, 81}, {1, 78}},
    };
    return FourBarTune(first, {{2, 76}, {1, 71}, {1, 76}});
}

// Sections in bars: 4 intro, 8 pads, 8 tune, 8 tune an octave up over the arpeggio, 4 close.
bool WriteTrack2(const std::string& path) {
    const uint32_t q = 480;
    const uint32_t bar = 4 * q;
    const int bars = 32;
    MidiTrack midi(q, 400000);
    midi.Program(kLeadChannel, 80);
    midi.Program(kBassChannel, 38);
    midi.Program(kPadChannel, 89);
    midi.Program(kArpeggioChannel, 81);
    const Tune tune = Track2Tune();
    const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 12};
    for (int b = 0; b < bars; b++) {
        const uint32_t t0 = b * bar;
        const Chord& chord = kTrack2Chords[b % 4];
        const bool closing = b >= 28;
        if (b == 4 || b == 12 || b == 20 || b == 28) midi.Note(kDrumChannel, t0, q, kCrash, 70);
        for (int beat = 0; beat < 4; beat++) {
            if (beat % 2 == 0 || !closing) midi.Note(kDrumChannel, t0 + beat * q, q / 2, kKick, 80);
            if (beat % 2 == 1 && b >= 2) midi.Note(kDrumChannel, t0 + beat * q, q / 2, kSnare, 72);
        }
        if (!closing) midi.Note(kDrumChannel, t0 + 5 * q / 2, q / 2, kKick, 66);
        for (int e = 0; e < 8; e++) midi.Note(kDrumChannel, t0 + e * q / 2, q / 4, kClosedHat, e % 2 ? 40 : 56);
        for (int e = 0; e < 8 && b < 31; e++) midi.Note(kBassChannel, t0 + e * q / 2, q / 2 - 20, chord.root + bassPattern[e], 76);
        if (b >= 4)
            for (int tone : chord.tones) midi.Note(kPadChannel, t0, bar, (uint8_t)tone, 50);
        if (b >= 20 && b < 28)
            for (int s = 0; s < 16; s++) midi.Note(kArpeggioChannel, t0 + s * q / 4, q / 4, ArpeggioKey(chord, s), 36);
        if (b >= 12 && b < 28) {
            uint32_t at = t0;
            const int octave = b >= 20 ? 12 : 0;
            for (const TuneNote& n : tune.bars[(b - 12) % 8]) {
                uint32_t length = (uint32_t)(n.beats * q);
                midi.Note(kLeadChannel, at, length - 30, (uint8_t)(n.key + octave), 72);
                at += length;
            }
        }
    }
    midi.Note(kBassChannel, 31 * bar, bar, 40, 76);
    return midi.Write(path);
}
}  // namespace

bool WriteMusic(const std::string& bgmDir) {
    return WriteWave16(bgmDir + "/bgm1.wav", kSynthRate, 1, RenderTrack1()) && WriteTrack2(bgmDir + "/bgm2.mid");
}
