#include "engine/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
// The generator's output sequence is fixed by the C++ standard; the library distributions are
// not (libstdc++ and libc++ map the same draws to different numbers). Every mapping below is
// our own, so one seed deals one board on every build, desktop or browser.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x7417113);
    return engine;
}

uint64_t Draw() { return Engine()(); }

// A uniform integer in [0, n), 0 < n <= 2^32: the high half of a 32x32-bit product of the draw's
// top 32 bits, redrawing the few low products that would favour some results (Lemire's method,
// no division on most draws).
uint64_t Below(uint64_t n) {
    uint64_t m = (Draw() >> 32) * n;
    auto low = static_cast<uint32_t>(m);
    if (low < n) {
        const auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % n);
        while (low < threshold) {
            m = (Draw() >> 32) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return m >> 32;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

// The top 24 bits, exactly representable in a float, over 2^24 - 1: both 0 and 1 can come up.
float Random::value() { return static_cast<float>(Draw() >> 40) * (1.0f / 16777215.0f); }

Vector3 Random::onUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
