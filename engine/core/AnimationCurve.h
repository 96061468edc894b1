#pragma once
// engine::AnimationCurve — a value that follows keyframes over a time (or any other) axis, as designers draw
// volume-by-speed or fade curves. Between two neighbouring keys the value is a cubic Hermite spline built from
// the keys' values and tangents (in value per unit of time); before the first key and after the last one it
// holds that key's value. An empty curve reads 0; a curve of one key reads that key's value everywhere.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float evaluate(float time) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& keys() const { return keys_; }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
