#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr int kUnityShift = 8;  // a gain of 256 plays a sound as it was recorded
constexpr size_t kBlock = 256;  // samples summed at a time, on the stack
}  // namespace

bool VoiceMixer::Start(const int16_t* samples, size_t count, float volume) {
    if (playing_ == kMaxVoices || count == 0) return false;
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    voices_[static_cast<size_t>(playing_++)] = {samples, count, 0,
                                                static_cast<int32_t>(std::lround(v * (1 << kUnityShift)))};
    return true;
}

void VoiceMixer::Mix(int16_t* out, size_t count) {
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kBlock, count - done);
        int32_t sum[kBlock] = {};
        for (int i = 0; i < playing_; ++i) {
            Voice& v = voices_[static_cast<size_t>(i)];
            const size_t m = std::min(n, v.count - v.at);
            for (size_t k = 0; k < m; ++k) sum[k] += v.samples[v.at + k] * v.gain;
            v.at += m;
        }
        for (size_t k = 0; k < n; ++k)
            out[done + k] = static_cast<int16_t>(std::clamp(sum[k] >> kUnityShift, -32768, 32767));
        done += n;
    }
    // Ended voices give their place to the last one.
    for (int i = 0; i < playing_;) {
        if (voices_[static_cast<size_t>(i)].at < voices_[static_cast<size_t>(i)].count) ++i;
        else voices_[static_cast<size_t>(i)] = voices_[static_cast<size_t>(--playing_)];
    }
}

}  // namespace platform::audio
