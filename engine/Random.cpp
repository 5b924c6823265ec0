#include "engine/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x7417113);
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return min + (max - min) * d(Engine());
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector3 Random::onUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine
