#pragma once
#include <limits>

namespace engine {

// Frame time, as the game reads it. The world advances it once per frame.
class Time {
public:
    static constexpr float kMaxDeltaTime = 0.333f;
    static constexpr float kFixedDeltaTime = 0.02f;

    static float deltaTime() { return deltaTime_; }         // scaled, capped
    static float unscaledDeltaTime() { return unscaled_; }  // capped
    static float time() { return time_; }                   // scaled time since start
    static float unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static long frameCount() { return frameCount_; }
    // While paused (the game in the background) the scaled frame time reads 0.
    static bool paused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }

    // Called by the world at the start of a frame with the real frame time.
    static void BeginFrame(float realDt);
    // Inside fixed steps deltaTime reads the fixed step, as game code expects.
    static void SetStepDelta(float dt) { deltaTime_ = dt; }
    static void Reset();

    // Something that will change by itself later with nothing moving meanwhile (a countdown)
    // asks for a frame by then, in seconds of game time (or real time) from now: a loop that
    // sleeps while nothing moves wakes for the earliest asked.
    static void WakeAfter(float seconds) {
        if (timeScale_ > 0.0f) WakeAfterUnscaled(seconds / timeScale_);
    }
    static void WakeAfterUnscaled(float seconds) {
        if (seconds < wake_) wake_ = seconds < 0.0f ? 0.0f : seconds;
    }
    // The earliest asked since the last call, in real seconds (infinity: nothing asked).
    static float TakeWake() {
        const float wake = wake_;
        wake_ = kNoWake;
        return wake;
    }
    static constexpr float kNoWake = std::numeric_limits<float>::infinity();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaled_ = 0.0f;
    static inline float time_ = 0.0f;
    static inline float unscaledTime_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline long frameCount_ = 0;
    static inline float wake_ = kNoWake;
    static inline bool paused_ = false;
};

}  // namespace engine
