/*
 * Limits real frame time to 0..kMaxDeltaTime before any clock moves, so a 2 s stall advances
 * unscaled time by 0.333 s and scaled time by 0.333 * timeScale_.
 */
#include "engine/Time.h"

namespace engine {

void Time::BeginFrame(float realDt) {
    if (realDt < 0) realDt = 0;
    if (realDt > kMaxDeltaTime) realDt = kMaxDeltaTime;
    unscaled_ = realDt;
    deltaTime_ = paused_ ? 0.0f : realDt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += realDt;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaled_ = time_ = unscaledTime_ = 0.0f;
    timeScale_ = 1.0f;
    paused_ = false;
    frameCount_ = 0;
    wake_ = kNoWake;
}

}  // namespace engine
