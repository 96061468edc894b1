#pragma once
// BrakingMeter — learns how hard the train brakes, from its speed while the brake is held, so the autopilot's
// braking curves fit whatever locomotive and coaches it drives. Each stretch of braking is cut into windows of
// kWindow seconds; every window that shows a slowing joins a running average. Until a window has been
// measured the estimate is the cautious starting value. Pure logic: no scene.
namespace autopilot {

class BrakingMeter {
public:
    static constexpr float kWindow = 1.0f;      // s of braking per measurement
    static constexpr float kMinSpeed = 3.0f;    // u/s: slower than this the brake only holds, it measures nothing
    static constexpr float kWeight = 0.3f;      // share of a new window in the average
    static constexpr float kLowest = 0.2f;      // u/s², the estimate never goes below
    static constexpr float kHighest = 4.0f;     // u/s², nor above

    explicit BrakingMeter(float initial) : estimate_(initial) {}

    // One sample per frame: `braking` the brake is held, `speed` u/s, `dt` s since the last sample.
    void sample(bool braking, float speed, float dt);
    float estimate() const { return estimate_; }  // u/s²
    int windows() const { return windows_; }      // windows measured so far

private:
    float estimate_;
    int windows_ = 0;
    bool open_ = false;     // a window is running
    float startSpeed_ = 0;  // u/s at its start
    float elapsed_ = 0;     // s into it
};

}  // namespace autopilot
