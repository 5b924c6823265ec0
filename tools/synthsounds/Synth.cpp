/*
 * Builds each clip as a float buffer at kRate and turns it into WAV bytes. silence() fixes a
 * clip's length; the voices then add themselves into the buffer from a start time, so notes
 * overlap and whatever runs past the end is cut off. clips() lists the recipes, which run only
 * when a caller invokes make(). The raw samples then go through normalise() and wavBytes(). Since
 * normalise() rescales the whole clip, a recipe's amplitudes only balance its own notes.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<float> silence(double seconds) { return std::vector<float>(size_t(std::lround(seconds * kRate)), 0.0f); }

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880. Fractions work too: makeError()
// glides to 51.5.
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A struck tone: partials at `ratios` of the fundamental, each with its own exponential
// decay; higher partials die sooner, which is what makes it sound like a bell or a bar.
void strike(std::vector<float>& out, double start, double hz, double amp, double decay,
            const std::vector<double>& ratios, const std::vector<double>& gains) {
    size_t s0 = size_t(std::lround(start * kRate));
    const double attack = 0.004;
    // The tone has no length of its own: it rings until the buffer ends. A start past the end adds
    // nothing.
    for (size_t i = s0; i < out.size(); ++i) {
        double t = double(i - s0) / kRate;
        double a = std::min(1.0, t / attack);
        double v = 0;
        for (size_t k = 0; k < ratios.size(); ++k) {
            // With a decay of 0.45 s, the second partial gets a time constant of 0.25 s and the
            // fifth about 0.11 s.
            double d = decay / (1.0 + 0.8 * double(k));
            v += gains[k] * std::exp(-t / d) * std::sin(kTwoPi * hz * ratios[k] * t);
        }
        out[i] += float(amp * a * v);
    }
}

void bell(std::vector<float>& out, double start, double hz, double amp, double decay) {
    // The top ratio limits the pitch: note 106, the highest used, puts it near 20.2 kHz, but note
    // 108 would put it near 22.7 kHz, beyond half of kRate, where it folds back as a false lower
    // tone.
    strike(out, start, hz, amp, decay, {1.0, 2.0, 3.01, 4.2, 5.43}, {1.0, 0.45, 0.22, 0.12, 0.06});
}

void marimba(std::vector<float>& out, double start, double hz, double amp, double decay) {
    strike(out, start, hz, amp, decay, {1.0, 3.93, 9.2}, {1.0, 0.35, 0.08});
}

// Two-operator FM with the modulation index falling over the note: bright at the onset,
// mellow as it rings, like a brass or an electric piano.
void fmNote(std::vector<float>& out, double start, double length, double hz, double amp, double ratio, double index0,
            double index1, double vibrato = 0.0) {
    size_t s0 = size_t(std::lround(start * kRate));
    size_t n = size_t(std::lround(length * kRate));
    for (size_t j = 0; j < n && s0 + j < out.size(); ++j) {
        double t = double(j) / kRate;
        double u = t / length;
        // u stays below 1 even after n is rounded, so pow() never sees a negative base, which
        // would give NaN. The power also fades the note out by its end, so it needs no separate
        // release.
        double env = std::min(1.0, t / 0.012) * std::pow(1.0 - u, 1.6);
        double index = index0 + (index1 - index0) * u;
        double f = hz * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.2));
        double m = index * std::sin(kTwoPi * f * ratio * t);
        out[s0 + j] += float(amp * env * std::sin(kTwoPi * f * t + m));
    }
}

// A tone from odd harmonics (a soft square) with a pitch glide, for buzzes and cues.
void glideTone(std::vector<float>& out, double start, double length, double hz0, double hz1, double amp,
               const std::vector<double>& harmonicGains, double decay = 1e9) {
    size_t s0 = size_t(std::lround(start * kRate));
    size_t n = size_t(std::lround(length * kRate));
    // The phase is summed sample by sample because the pitch moves; each step continues the wave
    // where the last one left it.
    double phase = 0;
    for (size_t j = 0; j < n && s0 + j < out.size(); ++j) {
        double t = double(j) / kRate;
        double u = t / length;
        // Equal times cover equal musical intervals: halfway from 2200 to 1300 Hz is about 1691
        // Hz. Both ends must be above zero.
        double hz = hz0 * std::pow(hz1 / hz0, u);
        phase += kTwoPi * hz / kRate;
        // The release takes the last 60 ms. The tone in makeClick() lasts only 50 ms, so its
        // envelope peaks at about 0.58 instead of 1. The default decay leaves the exponential at
        // practically 1.
        double env = std::min(1.0, t / 0.015) * std::min(1.0, (length - t) / 0.06) * std::exp(-t / decay);
        double v = 0;
        for (size_t k = 0; k < harmonicGains.size(); ++k) v += harmonicGains[k] * std::sin(phase * double(k + 1));
        out[s0 + j] += float(amp * env * v);
    }
}

// Deterministic white noise.
struct Noise {
    // Must not start at zero, or the shifts and xors would yield zero forever. Each whoosh() makes
    // its own Noise and so gets the same sequence.
    uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Noise through a resonant band-pass whose centre sweeps from hz0 to hz1.
void whoosh(std::vector<float>& out, double start, double length, double hz0, double hz1, double amp) {
    Noise noise;
    size_t s0 = size_t(std::lround(start * kRate));
    size_t n = size_t(std::lround(length * kRate));
    double low = 0, band = 0;
    for (size_t j = 0; j < n && s0 + j < out.size(); ++j) {
        double u = double(j) / double(n);
        double hz = hz0 * std::pow(hz1 / hz0, u);
        // State-variable filter: low and band carry over between samples, and f steers the centre,
        // about 0.057 at 400 Hz and 0.45 at 3200 Hz. With this q, a centre much above 14 kHz would
        // make both grow without bound.
        double f = 2.0 * std::sin(3.141592653589793 * hz / kRate);
        const double q = 0.35;
        double high = noise.next() - low - q * band;
        band += f * high;
        low += f * band;
        double env = std::sin(3.141592653589793 * u);
        out[s0 + j] += float(amp * env * env * band);
    }
}

// The ramps take 88 and 661 samples, but at most a quarter of the clip each, so they can't
// overlap. Below four samples both are zero and the dividing loops don't run.
void fadeEnds(std::vector<float>& s) {
    // Short ramps at both ends so a clip never starts or stops with a click.
    size_t in = std::min(s.size() / 4, size_t(0.002 * kRate)), out = std::min(s.size() / 4, size_t(0.015 * kRate));
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

std::vector<float> makeStart() {
    auto s = silence(0.95);
    const int notes[] = {72, 76, 79, 84};  // C major rising
    for (int i = 0; i < 4; ++i) bell(s, 0.09 * i, noteHz(notes[i]), 0.55, i == 3 ? 0.45 : 0.22);
    bell(s, 0.27, noteHz(88), 0.18, 0.35);
    return s;
}

std::vector<float> makePaired() {
    auto s = silence(0.42);
    marimba(s, 0.0, noteHz(88), 0.6, 0.16);   // E6
    marimba(s, 0.06, noteHz(95), 0.55, 0.2);  // B6
    bell(s, 0.06, noteHz(100), 0.12, 0.12);
    return s;
}

std::vector<float> makeFinal() {
    auto s = silence(1.5);
    const int run[] = {67, 72, 76};  // G4 C5 E5 lead-in
    for (int i = 0; i < 3; ++i) fmNote(s, 0.12 * i, 0.2, noteHz(run[i]), 0.35, 1.0, 2.2, 0.8);
    for (int n : {72, 76, 79, 84}) fmNote(s, 0.36, 1.12, noteHz(n), 0.22, 1.0, 2.6, 0.6, 0.006);
    for (int i = 0; i < 6; ++i) bell(s, 0.4 + 0.07 * i, noteHz(96 + (i % 3) * 4), 0.08, 0.2);
    return s;
}

std::vector<float> makeHint() {
    auto s = silence(0.62);
    const int notes[] = {81, 84, 86, 88, 91};  // A5 C6 D6 E6 G6, pentatonic sparkle
    for (int i = 0; i < 5; ++i) strike(s, 0.06 * i, noteHz(notes[i]), 0.3, 0.18, {1.0, 2.0, 4.0}, {1.0, 0.3, 0.1});
    return s;
}

std::vector<float> makeReshuffle() {
    auto s = silence(0.7);
    whoosh(s, 0.0, 0.65, 400.0, 3200.0, 0.8);
    for (int i = 0; i < 8; ++i) marimba(s, 0.05 + 0.06 * i, noteHz(79 + (i % 4) * 2), 0.35, 0.03);
    return s;
}

std::vector<float> makeClick() {
    auto s = silence(0.1);
    glideTone(s, 0.0, 0.05, 2200.0, 1300.0, 0.6, {1.0});
    marimba(s, 0.0, 1100.0, 0.3, 0.015);
    return s;
}

std::vector<float> makeError() {
    auto s = silence(0.42);
    const std::vector<double> buzz = {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};
    glideTone(s, 0.0, 0.16, noteHz(57), noteHz(56), 0.5, buzz, 0.08);
    glideTone(s, 0.18, 0.22, noteHz(53), noteHz(51.5), 0.5, buzz, 0.1);
    return s;
}

std::vector<float> makeOhOh() {
    auto s = silence(0.62);
    // Harmonics weighted like an "o" vowel (strong low partials) sung as a falling third.
    const std::vector<double> vowel = {1.0, 0.75, 0.35, 0.12, 0.05};
    glideTone(s, 0.0, 0.22, noteHz(67), noteHz(67.3), 0.45, vowel, 0.2);
    glideTone(s, 0.28, 0.32, noteHz(63), noteHz(61.5), 0.45, vowel, 0.22);
    return s;
}

std::vector<float> makeGood() {
    auto s = silence(0.75);
    const int notes[] = {84, 88, 91};  // C6 E6 G6
    // Ratio 2 puts the sidebands on odd multiples of the note; ratio 1 in makeFinal() gives all
    // multiples.
    for (int i = 0; i < 3; ++i) fmNote(s, 0.07 * i, 0.3, noteHz(notes[i]), 0.3, 2.0, 1.5, 0.3);
    bell(s, 0.21, noteHz(96), 0.35, 0.35);
    for (int i = 0; i < 4; ++i) bell(s, 0.28 + 0.05 * i, noteHz(100 + i * 2), 0.06, 0.12);
    return s;
}

}  // namespace

const std::vector<Clip>& clips() {
    static const std::vector<Clip> all = {
        {"start", 1, "audio_Start", makeStart},
        {"paired", 2, "audio_Paired", makePaired},
        {"final", 3, "audio_Final", makeFinal},
        {"hint", 4, "audio_Hint", makeHint},
        {"reshuffle", 5, "audio_Reshuffle", makeReshuffle},
        {"click", 6, "audio_Clicked", makeClick},
        {"error", 7, "audio_Error", makeError},
        {"ohoh", 8, "audio_OhOh", makeOhOh},
        {"good", 9, "audio_Good", makeGood},
    };
    return all;
}

std::vector<int16_t> normalise(const std::vector<float>& raw, float peakDb) {
    std::vector<float> s = raw;
    // The fades come before the peak is measured because they can lower it.
    fadeEnds(s);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm(s.size(), 0);
    // Empty or all-zero input stays silent instead of dividing by zero.
    if (peak <= 0) return pcm;
    // For -3 dB the loudest sample becomes about 23197.
    const double target = std::pow(10.0, double(peakDb) / 20.0) * 32767.0;
    const double k = target / double(peak);
    for (size_t i = 0; i < s.size(); ++i) {
        long v = std::lround(double(s[i]) * k);
        // Only a positive peakDb can make this clamp change a value.
        pcm[i] = int16_t(std::clamp(v, -32767L, 32767L));
    }
    return pcm;
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& pcm) {
    const uint32_t data = uint32_t(pcm.size() * 2);
    // The writers below fill this buffer in order without checking bounds, so the header fields
    // must add up to exactly 44 bytes.
    std::vector<uint8_t> b(44 + size_t(data), 0);
    size_t at = 0;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at++] = uint8_t(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        b[at++] = uint8_t(v);
        b[at++] = uint8_t(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b[at++] = uint8_t(t[i]);
    };
    tag("RIFF");
    // Counts everything after this field, the file less 8 bytes: one second of sound has 88200
    // data bytes, so 88236 here.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (int16_t v : pcm) u16(uint16_t(v));
    return b;
}

}  // namespace synth
