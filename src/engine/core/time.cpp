#include "engine/core/time.hpp"

#include <algorithm>

namespace dravio {

namespace {
struct Clock {
    double time = 0;       // scaled time at the start of this frame's update
    double fixedTime = 0;  // scaled time of the last physics step
    double realTime = 0;
    double accumulator = 0;  // scaled time not yet covered by physics steps
    float deltaTime = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    float maxDelta = 1.f / 3.f;
    int64_t frame = -1;
    bool inFixed = false;
};
Clock c;
}  // namespace

double Time::time() { return c.inFixed ? c.fixedTime : c.time; }
double Time::realtimeSinceStartup() { return c.realTime; }
float Time::deltaTime() { return c.inFixed ? static_cast<float>(kFixedDeltaTime) : c.deltaTime; }
float Time::unscaledDeltaTime() { return c.unscaledDelta; }
float Time::timeScale() { return c.timeScale; }
// The scale saturates: past kMaxTimeScale a frame would run more physics steps than it can.
static float saturatedScale(float s) { return s >= 0.f ? std::min(s, Time::kMaxTimeScale) : 0.f; }
void Time::setTimeScale(float s) { c.timeScale = saturatedScale(s); }
float& Time::timeScaleRef() { return c.timeScale; }
float Time::maximumDeltaTime() { return c.maxDelta; }
void Time::setMaximumDeltaTime(float s) { c.maxDelta = std::max(0.001f, s); }
int64_t Time::frameCount() { return c.frame < 0 ? 0 : c.frame; }
bool Time::inFixedStep() { return c.inFixed; }

void Time::reset() { c = Clock{}; }

void Time::beginFrame(double realDt) {
    ++c.frame;
    realDt = std::max(0.0, realDt);
    c.realTime += realDt;
    c.unscaledDelta = static_cast<float>(realDt);
    const double capped = std::min(realDt, static_cast<double>(c.maxDelta));
    c.timeScale = saturatedScale(c.timeScale);  // also when written through timeScaleRef()
    const double scaled = capped * c.timeScale;
    c.deltaTime = static_cast<float>(scaled);
    c.time += scaled;
    c.accumulator += scaled;
}

bool Time::beginFixedStep() {
    // A tiny tolerance keeps 0.1 s frames at exactly five steps despite rounding.
    if (c.accumulator + 1e-9 < kFixedDeltaTime) return false;
    c.accumulator -= kFixedDeltaTime;
    c.fixedTime += kFixedDeltaTime;
    c.inFixed = true;
    return true;
}

void Time::endFixedStep() { c.inFixed = false; }
void Time::endFrame() {}

}  // namespace dravio
