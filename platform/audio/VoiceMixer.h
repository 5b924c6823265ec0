#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::audio {

// One-shot sounds over each other, mixed into one channel of 16-bit samples. Voices point at
// samples their owner keeps for as long as the mixer plays them; nothing is allocated while
// mixing, so it can run on the sound device's thread.
class VoiceMixer {
public:
    static constexpr int kMaxVoices = 64;

    // Starts `count` samples at `volume` (0 to 1, clamped). False when every voice is busy.
    bool Start(const int16_t* samples, size_t count, float volume);
    // Writes the next `count` samples of every voice summed, clipped to 16 bits; a voice that
    // ends is freed.
    void Mix(int16_t* out, size_t count);
    int playing() const { return playing_; }
    void Stop() { playing_ = 0; }

private:
    struct Voice {
        const int16_t* samples = nullptr;
        size_t count = 0, at = 0;
        int32_t gain = 0;  // of kUnity
    };
    std::array<Voice, kMaxVoices> voices_{};
    int playing_ = 0;
};

}  // namespace platform::audio
