// Additive and FM synthesis of the game's short sound clips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;

struct Clip {
    const char* file;  // base name under Sounds/
    int soundId;       // the play scene's sound id
    const char* slot;  // the clip slot of the play scene that plays it
    std::vector<float> (*make)();
};

const std::vector<Clip>& clips();

// Scales to the given peak (dBFS) and converts to 16-bit; the result never reaches full scale.
std::vector<int16_t> normalise(const std::vector<float>& s, float peakDb);
// A RIFF/WAVE file: PCM, mono, 16-bit, kRate.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& pcm);

}  // namespace synth
