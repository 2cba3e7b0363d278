// The three background tracks of the music folder, all original and rendered here by the
// small synthesiser as stereo wave files of about two minutes each:
// - "bgm1.wav": D minor at 132 beats a minute;
// - "bgm2.wav": E minor at 150 beats a minute;
// - "bgm3.wav": F major at 120 beats a minute, in a half-time groove.
// Each follows one plan of sections that add and take away drums, bass, pads, an arpeggio,
// chord stabs and the tune, and ends on a held chord that dies away. The tunes stay below
// C6 and the tracks are mixed quietly, under the engine of the race.
#include <string>
#include <vector>

#include "Content.h"
#include "MusicSynth.h"
#include "WaveWriter.h"

namespace {
constexpr double kLoudestSecondDbfs = -28.0;

struct Chord {
    int root;      // MIDI key of the bass root in octave 2
    int tones[3];  // pad voicing
};

struct TuneNote {
    double beats;
    int key;
};

// What plays in a section.
enum Layer : unsigned {
    FullDrums = 1,
    KickAndHats = 2,
    BassLine = 4,
    Pads = 8,
    Arpeggio = 16,
    Stabs = 32,
    Tune = 64,
};

struct Section {
    int bars;
    unsigned layers;
    int phrase;  // which four-bar phrase the tune plays: 0 or 1
};

struct Song {
    const char* file;
    double beatsPerMinute;
    Chord chords[4];  // one a bar, round and round
    std::vector<TuneNote> phrases[2][4];
    int bassPattern[8];  // eighths, keys above the root
    bool halfTime;       // snare on the third beat only
    std::vector<Section> sections;
};

// Up and down the chord over two octaves, one step a sixteenth.
int ArpeggioKey(const Chord& chord, int step) {
    static const int pattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    const int i = pattern[step % 8];
    return chord.tones[i % 3] + 12 + 12 * (i / 3);
}

void AddDrums(SynthTrack& track, const Song& song, unsigned layers, double t0, double beat, int barInSection) {
    for (int q = 0; q < 4; q++) {
        const double at = t0 + q * beat;
        if (!song.halfTime || q % 2 == 0) track.Kick(at, 0.3f);
        if ((layers & FullDrums) && (song.halfTime ? q == 2 : q % 2 == 1)) track.Snare(at, 0.32f);
        for (int e = 0; e < 2; e++) {
            const bool open = (layers & FullDrums) && q == 3 && e == 1 && barInSection % 4 == 3;
            track.HiHat(at + e * beat / 2, e ? 0.16f : 0.1f, e ? 0.3f : -0.3f, open);
        }
    }
}

void AddBar(SynthTrack& track, const Song& song, const Section& section, int bar, int barInSection) {
    const double beat = 60.0 / song.beatsPerMinute;
    const double t0 = bar * 4 * beat;
    const Chord& chord = song.chords[bar % 4];
    const unsigned layers = section.layers;
    if (barInSection == 0 && (layers & FullDrums)) track.Crash(t0, 0.12f);
    if (layers & (FullDrums | KickAndHats)) AddDrums(track, song, layers, t0, beat, barInSection);
    if (layers & BassLine)
        for (int e = 0; e < 8; e++) track.Bass(t0 + e * beat / 2, beat / 2, chord.root + song.bassPattern[e], 0.22f);
    if (layers & Pads)
        for (int tone : chord.tones) track.Pad(t0, 4 * beat, tone + 12, 0.07f);
    if (layers & Arpeggio)
        for (int s = 0; s < 16; s++) track.Pluck(t0 + s * beat / 4, beat / 4, ArpeggioKey(chord, s), 0.05f, s % 2 ? 0.5f : -0.5f);
    if (layers & Stabs)
        for (int q : {0, 2, 3})
            for (int i = 0; i < 3; i++) track.Keys(t0 + (q + 0.5) * beat, beat / 2, chord.tones[i] + 24, 0.045f, -0.4f + 0.4f * i);
    if (layers & Tune) {
        double at = t0;
        for (const TuneNote& n : song.phrases[section.phrase][barInSection % 4]) {
            if (n.key > 0) track.Lead(at, n.beats * beat, n.key, 0.13f);
            at += n.beats * beat;
        }
    }
}

// The last chord, held for two bars over a single crash and the root, dying away.
void AddEnding(SynthTrack& track, const Song& song, int bar) {
    const double beat = 60.0 / song.beatsPerMinute;
    const double t0 = bar * 4 * beat;
    const Chord& home = song.chords[0];
    track.Crash(t0, 0.12f);
    track.Kick(t0, 0.3f);
    track.Bass(t0, 6 * beat, home.root, 0.22f);
    for (int tone : home.tones) {
        track.Pad(t0, 6 * beat, tone + 12, 0.07f);
        track.Keys(t0, 4 * beat, tone + 24, 0.045f, 0.0f);
    }
}

std::vector<float> RenderSong(const Song& song) {
    int bars = 0;
    for (const Section& section : song.sections) bars += section.bars;
    const double bar = 4 * 60.0 / song.beatsPerMinute;
    SynthTrack track((bars + 2) * bar + 2.0);
    int at = 0;
    for (const Section& section : song.sections)
        for (int b = 0; b < section.bars; b++) AddBar(track, song, section, at++, b);
    AddEnding(track, song, at);
    return track.Finish(kLoudestSecondDbfs);
}

constexpr unsigned kBand = FullDrums | BassLine | Pads;

Song Track1() {
    return {"bgm1.wav",
            132,
            {{38, {50, 53, 57}}, {34, {46, 50, 53}}, {36, {48, 52, 55}}, {33, {45, 49, 52}}},
            {{{{1, 81}, {0.5, 77}, {0.5, 81}, {1, 86}, {0.5, 84}, {0.5, 81}},
              {{1.5, 82}, {0.5, 81}, {1, 77}, {1, 74}},
              {{0.5, 76}, {0.5, 79}, {1, 84}, {0.5, 82}, {0.5, 81}, {1, 79}},
              {{1.5, 81}, {0.5, 79}, {1, 76}, {1, 73}}},
             {{{0.5, 74}, {0.5, 77}, {0.5, 81}, {0.5, 77}, {1, 74}, {1, 69}},
              {{1, 70}, {0.5, 74}, {0.5, 77}, {2, 82}},
              {{1, 79}, {0.5, 76}, {0.5, 79}, {1, 84}, {1, 79}},
              {{1.5, 76}, {0.5, 73}, {2, 69}}}},
            {12, 12, 24, 12, 12, 24, 12, 19},
            false,
            {{4, KickAndHats | Pads, 0},
             {4, kBand, 0},
             {8, kBand | Tune, 0},
             {8, kBand | Arpeggio | Tune, 1},
             {8, Pads | Arpeggio | Stabs, 0},
             {8, kBand | Stabs | Tune, 0},
             {8, kBand | Arpeggio | Tune, 1},
             {8, FullDrums | BassLine | Arpeggio | Stabs, 0},
             {8, kBand | Arpeggio | Stabs | Tune, 0},
             {4, KickAndHats | BassLine | Pads, 0}}};
}

Song Track2() {
    return {"bgm2.wav",
            150,
            {{40, {52, 55, 59}}, {36, {48, 52, 55}}, {43, {50, 55, 59}}, {38, {50, 54, 57}}},
            {{{{1, 83}, {0.5, 79}, {0.5, 76}, {0.5, 83}, {0.5, 84}, {1, 83}},
              {{1.5, 79}, {0.5, 76}, {1, 79}, {1, 81}},
              {{0.5, 83}, {0.5, 86}, {0.5, 83}, {0.5, 79}, {1, 86}, {1, 88}},
              {{1.5, 86}, {0.5, 84}, {1, 81}, {1, 78}}},
             {{{1, 76}, {1, 79}, {1, 83}, {1, 79}},
              {{1.5, 84}, {0.5, 83}, {1, 79}, {1, 76}},
              {{0.5, 74}, {0.5, 79}, {0.5, 83}, {0.5, 86}, {2, 83}},
              {{1, 81}, {1, 78}, {1, 74}, {1, 78}}}},
            {12, 12, 24, 12, 12, 24, 12, 24},
            false,
            {{4, KickAndHats, 0},
             {4, KickAndHats | BassLine | Pads, 0},
             {8, kBand | Tune, 0},
             {8, kBand | Stabs | Tune, 1},
             {8, kBand | Arpeggio | Tune, 0},
             {8, Pads | Arpeggio, 0},
             {8, kBand | Arpeggio | Tune, 1},
             {8, FullDrums | BassLine | Stabs | Arpeggio, 0},
             {8, kBand | Stabs | Tune, 0},
             {8, kBand | Arpeggio | Stabs | Tune, 1},
             {6, KickAndHats | BassLine | Pads, 0}}};
}

Song Track3() {
    return {"bgm3.wav",
            120,
            {{41, {53, 57, 60}}, {38, {50, 53, 57}}, {34, {46, 50, 53}}, {36, {48, 52, 55}}},
            {{{{1, 72}, {0.5, 74}, {0.5, 77}, {1, 76}, {1, 72}},
              {{1.5, 74}, {0.5, 72}, {1, 69}, {1, 74}},
              {{0.5, 70}, {0.5, 72}, {1, 74}, {0.5, 77}, {0.5, 76}, {1, 74}},
              {{1.5, 72}, {0.5, 74}, {2, 76}}},
             {{{0.5, 77}, {0.5, 79}, {1, 81}, {1, 79}, {1, 77}},
              {{1, 74}, {0.5, 77}, {0.5, 74}, {2, 69}},
              {{1, 70}, {1, 74}, {1, 77}, {1, 79}},
              {{1.5, 79}, {0.5, 77}, {1, 76}, {1, 72}}}},
            {12, 24, 19, 24, 12, 24, 19, 17},
            true,
            {{4, Pads | Arpeggio, 0},
             {4, KickAndHats | BassLine | Pads | Arpeggio, 0},
             {8, kBand | Tune, 0},
             {8, kBand | Stabs | Tune, 1},
             {4, Pads | Stabs, 0},
             {8, kBand | Arpeggio | Tune, 0},
             {8, kBand | Arpeggio | Stabs | Tune, 1},
             {8, FullDrums | BassLine | Arpeggio, 0},
             {8, kBand | Stabs | Tune, 0},
             {2, KickAndHats | BassLine | Pads, 0}}};
}
}  // namespace

bool WriteMusic(const std::string& bgmDir) {
    for (const Song& song : {Track1(), Track2(), Track3()})
        if (!WriteWave16(bgmDir + "/" + song.file, kSynthRate, 2, RenderSong(song))) return false;
    return true;
}
