/*
 * Draws all values from one shared generator with a fixed default seed, so a run that never calls
 * seed() still gets a repeatable sequence.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 g(0x5eed5eedULL);
    return g;
}
}  // namespace

void Random::seed(std::uint64_t seed) { generator().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(generator());
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The distribution leaves out its upper bound, so the bound is moved up by one float to let
    // maxInclusive come up.
    std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1));
    float v = d(generator());
    return v > maxInclusive ? maxInclusive : v;
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace engine
