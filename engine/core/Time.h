#pragma once
// The frame clock of the current Runtime, readable from anywhere on the main thread.
// Inside fixedUpdate() and physics callbacks deltaTime() is the fixed step, as game code expects.
namespace engine {

struct Clock {
    float deltaTime = 0;          // s, scaled time of this frame (the fixed step inside a physics step)
    float unscaledDeltaTime = 0;  // s, real time of this frame
    float fixedDeltaTime = 0.02f; // s, physics step (a setting)
    float timeScale = 1;          // 0 stops scaled time, physics, scaled waits and timed calls
    float maximumDeltaTime = 0.3333f;  // s, cap on scaled time fed to the physics accumulator per frame
    double time = 0;              // s, scaled time since start
    double fixedTime = 0;         // s, physics steps run since start × the step (the physics clock)
    double realTime = 0;          // s, real time since start
    double sceneLoadTime = 0;     // scaled time at which the active scene was loaded
    long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);  // negative values are clamped to 0
    static double time();
    // The physics clock: advanced by the fixed step as each physics step begins, so inside fixedUpdate() it
    // is the time that step ends at, and elsewhere the time the last step ended at.
    static double fixedTime();
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();
    static long frameCount();
};

}  // namespace engine
