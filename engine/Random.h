#pragma once
#include <cstdint>

#include "engine/Math.h"

namespace engine {

// The game's one source of randomness; seedable so runs and tests repeat.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector3 onUnitSphere();
    static Vector3 insideUnitSphere();
};

}  // namespace engine
