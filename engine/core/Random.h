#pragma once
// The engine's random numbers; one seedable generator (railcab --seed N) so runs can be repeated.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace engine
