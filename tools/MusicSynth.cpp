/*
 * Mixes notes and drum hits into a left and a right float buffer, then turns the sum into one
 * interleaved stereo track. Pitched voices go through Tone, which reads a cached one-period table
 * and shapes it with an envelope; drums add decaying sines, filtered noise or both. Voices only
 * add to the buffers, so they may overlap and come in any time order, but they share one noise
 * source, so the exact hiss depends on the order of calls. Finish belongs after the last voice and
 * runs once, because it adds the room into the same buffers.
 */
#include "MusicSynth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 2048;
constexpr double kCeiling = 9000.0;  // no harmonic above this

// Harmonic h's amplitude in each timbre.
double Weight(Timbre timbre, int h) {
    switch (timbre) {
        case Timbre::Bass: return 1.0 / std::pow(h, 1.4);  // a soft saw
        case Timbre::Pad: return 1.0 / std::pow(h, 1.7);   // softer still
        case Timbre::Pluck: return 1.0 / h;                // a bright saw
        // Harmonic 4 gets 0.5 / 16 * 3 = 0.094, close to harmonic 3's 0.111; it lies two octaves
        // above the key and makes the bell.
        case Timbre::Keys: return (h % 2 ? 1.0 : 0.5) / (h * h) * (h == 4 ? 3 : 1);  // round, with a bell-like overtone
        case Timbre::Lead: break;
    }
    return (h % 2 ? 1.0 : 0.3) / h * std::exp(-h / 9.0);  // the lead: a mellow square
}

// Equal-power pan gains, 1 on both sides in the centre.
void PanGains(float pan, float& l, float& r) {
    // Pan -1..1 becomes an angle from 0 to a quarter turn, so the squares of the two gains always
    // sum to 2. Pan 0.6 gives about 0.44 left and 1.34 right; a full -1 gives 1.41 and 0.
    const double angle = (pan + 1.0) * kTwoPi / 8;
    l = (float)(std::cos(angle) * 1.4142135623730951);
    r = (float)(std::sin(angle) * 1.4142135623730951);
}
}  // namespace

// Equal temperament from key 69 at 440 Hz: twelve keys double the frequency, so key 38 is about
// 73.4 Hz.
double KeyFrequency(int midiKey) { return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0); }

// Two spare seconds follow the asked length, so that releases and the room can ring out. Voices
// drop whatever would fall past the end of the buffers.
SynthTrack::SynthTrack(double seconds)
    : left((size_t)(seconds * kSynthRate) + 2 * kSynthRate, 0.0f), right(left.size(), 0.0f), noise(77) {}

// Tables are built on first use and kept per timbre and harmonic count, since a higher key needs
// fewer harmonics. A new map entry is empty, which marks it as not yet built. Later insertions
// into the map leave earlier references valid.
const std::vector<float>& SynthTrack::Table(Timbre timbre, int harmonics) {
    std::vector<float>& table = tables[{(int)timbre, harmonics}];
    if (!table.empty()) return table;
    table.resize(kTableSize + 1);
    for (int i = 0; i < kTableSize; i++) {
        double s = 0.0;
        for (int h = 1; h <= harmonics; h++) s += Weight(timbre, h) * std::sin(kTwoPi * h * i / kTableSize);
        table[i] = (float)s;
    }
    // One extra entry repeats the first, so interpolation from the last index reads table[at + 1]
    // without wrapping.
    table[kTableSize] = table[0];
    return table;
}

void SynthTrack::Tone(double start, double length, double frequency, Timbre timbre, float level, float pan,
                      const Envelope& envelope, double vibrato) {
    // The harmonic count allows for the top of the vibrato: 440 Hz with 0.004 gives 9000 / 441.76,
    // so 20 harmonics. At least the fundamental remains, however high the key.
    const std::vector<float>& table = Table(timbre, std::max(1, (int)(kCeiling / (frequency * (1 + vibrato)))));
    float gainL, gainR;
    PanGains(pan, gainL, gainR);
    const size_t first = (size_t)(start * kSynthRate);
    // The tone runs five release times past its length, where the release has fallen to e^-5,
    // under 1 percent, so stopping there makes no audible step.
    const size_t count = (size_t)((length + 5 * envelope.release) * kSynthRate);
    // The envelope's falls are kept as factors per sample.
    const double decayStep = std::exp(-1.0 / (envelope.decay * kSynthRate));
    const double releaseStep = std::exp(-1.0 / (envelope.release * kSynthRate));
    const double vibratoStep = kTwoPi * 5.5 / kSynthRate;
    double phase = 0.0, decayed = 1.0, released = 1.0;
    for (size_t i = 0; i < count && first + i < left.size(); i++) {
        const double t = (double)i / kSynthRate;
        // After the attack the level falls from 1 towards the sustain. With sustain 0.35 and decay
        // 0.15 s it stands at 0.35 + 0.65 * 0.37 = 0.59 after 0.15 s of decay. `decayed` stays at
        // 1 during the attack, so the fall starts from the peak.
        double e = envelope.sustain + (1 - envelope.sustain) * decayed;
        if (t < envelope.attack)
            e = t / envelope.attack;
        else
            decayed *= decayStep;
        // The release multiplies the level reached so far, so a note let go in mid-decay does not
        // jump.
        if (t > length) {
            released *= releaseStep;
            e *= released;
        }
        // The vibrato bends the phase step, not the phase itself, so the waveform stays continuous
        // when it sets in after 0.15 s.
        const double wobble = vibrato > 0 && t > 0.15 ? vibrato * std::sin(vibratoStep * i) : 0.0;
        phase += frequency * (1 + wobble) * kTableSize / kSynthRate;
        // One subtraction is enough while the frequency stays below the sample rate, as the step
        // is then shorter than the table.
        if (phase >= kTableSize) phase -= kTableSize;
        const int at = (int)phase;
        const double frac = phase - at;
        const float s = (float)(level * e * (table[at] + frac * (table[at + 1] - table[at])));
        left[first + i] += gainL * s;
        right[first + i] += gainR * s;
    }
}

// A plucked string: it falls to a third while held.
void SynthTrack::Bass(double start, double length, int key, float level) {
    // Letting go at nine tenths of the length separates repeated notes on the same key.
    Tone(start, length * 0.9, KeyFrequency(key), Timbre::Bass, level, 0.0f, {0.004, 0.15, 0.35, 0.03}, 0.0);
}

// Two slightly detuned voices, one on each side, with a slow attack.
void SynthTrack::Pad(double start, double length, int key, float level) {
    // The voices lie 0.8 percent apart: at 220 Hz they beat about 1.8 times a second. With sustain
    // at 1 the decay time has no effect.
    Tone(start, length, KeyFrequency(key) * 0.996, Timbre::Pad, level * 0.5f, -0.6f, {0.25, 1.0, 1.0, 0.35}, 0.0);
    Tone(start, length, KeyFrequency(key) * 1.004, Timbre::Pad, level * 0.5f, 0.6f, {0.25, 1.0, 1.0, 0.35}, 0.0);
}

void SynthTrack::Pluck(double start, double length, int key, float level, float pan) {
    // With sustain 0 the note dies away by itself even while held; `length` only sets when the
    // faster release joins in.
    Tone(start, length, KeyFrequency(key), Timbre::Pluck, level, pan, {0.002, 0.12, 0.0, 0.05}, 0.0);
}

void SynthTrack::Keys(double start, double length, int key, float level, float pan) {
    Tone(start, length, KeyFrequency(key), Timbre::Keys, level, pan, {0.003, 0.35, 0.2, 0.12}, 0.0);
}

void SynthTrack::Lead(double start, double length, int key, float level) {
    // The only voice with vibrato, which also lowers its harmonic count slightly in Tone.
    Tone(start, length * 0.9, KeyFrequency(key), Timbre::Lead, level, 0.15f, {0.012, 0.3, 0.8, 0.07}, 0.004);
}

// A sine falling from 115 Hz to 50 Hz, with a short click of noise.
void SynthTrack::Kick(double start, float level) {
    const size_t first = (size_t)(start * kSynthRate);
    double phase = 0.0;
    for (size_t i = 0; i < kSynthRate / 4 && first + i < left.size(); i++) {
        const double t = (double)i / kSynthRate;
        // The phase is summed sample by sample because the pitch moves: after 25 ms it is 50 + 65
        // * 0.37 = 74 Hz.
        phase += kTwoPi * (50.0 + 65.0 * std::exp(-t / 0.025)) / kSynthRate;
        const float s = (float)(level * std::exp(-t / 0.06) * std::sin(phase));
        left[first + i] += s;
        right[first + i] += s;
    }
    Noise(start, 0.004, level * 0.3f, 0.0f, 0.0015, 0.5f, -1);
}

// A 185 Hz body under noise that decays more slowly, so the hit ends as a rattle. The body's pitch
// is fixed, so its phase can come straight from t.
void SynthTrack::Snare(double start, float level) {
    const size_t first = (size_t)(start * kSynthRate);
    for (size_t i = 0; i < kSynthRate / 6 && first + i < left.size(); i++) {
        const double t = (double)i / kSynthRate;
        const float body = (float)(0.6 * level * std::exp(-t / 0.04) * std::sin(kTwoPi * 185.0 * t));
        left[first + i] += body;
        right[first + i] += body;
    }
    Noise(start, 0.2, level, -0.1f, 0.06, 0.25f, -1);
}

void SynthTrack::HiHat(double start, float level, float pan, bool open) {
    Noise(start, open ? 0.35 : 0.06, level, pan, open ? 0.09 : 0.014, 0.6f, -1);
}

// Separate noise on each side, for a wide wash.
void SynthTrack::Crash(double start, float level) {
    // The two calls draw different stretches of the noise sequence, so the sides are not copies of
    // each other.
    Noise(start, 2.0, level, -1.0f, 0.5, 0.55f, 0);
    Noise(start, 2.0, level, 1.0f, 0.5, 0.55f, 1);
}

// Noise less its low-passed self (more of it removed the larger `highPass`, 0..1),
// decaying exponentially; on one side only (0 left, 1 right) or panned (-1).
void SynthTrack::Noise(double start, double seconds, float level, float pan, double decay, float highPass, int side) {
    float gainL, gainR;
    PanGains(pan, gainL, gainR);
    // A chosen side replaces the pan gains with 1; a full pan would have given 1.41.
    if (side == 0) gainR = 0.0f, gainL = 1.0f;
    if (side == 1) gainL = 0.0f, gainR = 1.0f;
    const size_t first = (size_t)(start * kSynthRate);
    const float step = (float)std::exp(-1.0 / (decay * kSynthRate));
    float smooth = 0.0f, envelope = level;
    for (size_t i = 0; i < (size_t)(seconds * kSynthRate) && first + i < left.size(); i++, envelope *= step) {
        const float n = noise.Next();
        // `smooth` is updated before it is subtracted, so the output is (1 - highPass) times the
        // old difference: a larger `highPass` also makes the hit quieter.
        smooth += highPass * (n - smooth);
        const float s = envelope * (n - smooth);
        left[first + i] += gainL * s;
        right[first + i] += gainR * s;
    }
}

// A small room: four damped feedback delays per side, of slightly different lengths on the
// two sides, added quietly under the dry sound.
void SynthTrack::AddRoom() {
    const double delaysMs[4] = {29.7, 37.1, 41.1, 43.7};
    for (int side = 0; side < 2; side++) {
        std::vector<float>& channel = side == 0 ? left : right;
        std::vector<float> wet(channel.size(), 0.0f);
        for (double ms : delaysMs) {
            // The 29.7 ms delay is 654 samples on the left and, 1.3 ms longer, 683 on the right.
            const size_t delay = (size_t)((ms + 1.3 * side) * kSynthRate / 1000);
            std::vector<float> line(delay, 0.0f);
            float damped = 0.0f;
            for (size_t n = 0; n < channel.size(); n++) {
                // The slot holds what was stored `delay` samples ago, so it must be read before it
                // is overwritten.
                const float out = line[n % delay];
                // Each trip round the line loses treble here and then level by 0.78. That factor
                // must stay below 1 or the echoes would never die away.
                damped += 0.4f * (out - damped);
                line[n % delay] = channel[n] + 0.78f * damped;
                wet[n] += out;
            }
        }
        // The wet sum is added only after all four delays have read the channel, so each hears the
        // dry sound alone.
        for (size_t n = 0; n < channel.size(); n++) channel[n] += 0.05f * wet[n];
    }
}

std::vector<float> SynthTrack::Finish(double loudestSecondDbfs) {
    AddRoom();
    double loudest = 0.0;
    const size_t second = kSynthRate;
    // One-second windows start every quarter second. The constructor's spare two seconds leave
    // room for at least one, even in an empty track.
    for (size_t at = 0; at + second <= left.size(); at += second / 4) {
        double power = 0.0;
        for (size_t i = at; i < at + second; i++) power += (double)left[i] * left[i] + (double)right[i] * right[i];
        loudest = std::max(loudest, power / (2 * second));
    }
    // At -28 dB the target RMS is 0.04. A silent track keeps scale 1 instead of dividing by zero.
    // Peaks are not limited here.
    const float scale = loudest > 0.0 ? (float)(std::pow(10.0, loudestSecondDbfs / 20.0) / std::sqrt(loudest)) : 1.0f;
    // Silence is judged after scaling, at about -56 dB on both sides, so the cut does not depend
    // on how loud the raw mix was. An entirely silent track comes out empty.
    size_t end = left.size();
    while (end > 0 && std::fabs(scale * left[end - 1]) < 0.0015f && std::fabs(scale * right[end - 1]) < 0.0015f) end--;
    const size_t fade = std::min(end, (size_t)(0.02 * kSynthRate));
    std::vector<float> out(2 * end);
    for (size_t n = 0; n < end; n++) {
        // With 441 fade samples the factor runs from 441/441 down to 1/441, so the fade begins
        // without a step. `fade` is 0 only when `end` is, and then the loop does not run.
        const float f = n + fade >= end ? (float)(end - n) / fade : 1.0f;
        out[2 * n] = f * scale * left[n];
        out[2 * n + 1] = f * scale * right[n];
    }
    return out;
}
