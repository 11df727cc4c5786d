/*
 * Keeps one shared set of clocks that TimeDriver advances and Time reads. beginFrame caps the
 * frame's length and adds it to the running clocks. beginFixedStep and endFixedStep bracket a
 * physics step, and between them deltaTime and time answer from the fixed clock instead of the
 * frame's.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {

struct TimeState {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double time = 0, unscaledTime = 0, fixedTime = 0;
  int frames = 0;
  bool inFixed = false;
};

TimeState& state() {
  static TimeState s;
  return s;
}

}  // namespace

float Time::deltaTime() { return state().inFixed ? fixedDeltaTime : state().delta; }
float Time::unscaledDeltaTime() { return state().unscaledDelta; }
float Time::time() { return static_cast<float>(preciseTime()); }
float Time::unscaledTime() { return static_cast<float>(preciseUnscaledTime()); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
double Time::preciseTime() { return state().inFixed ? state().fixedTime : state().time; }
double Time::preciseUnscaledTime() { return state().unscaledTime; }
float Time::timeScale() { return state().scale; }
void Time::setTimeScale(float scale) { state().scale = std::max(0.0f, scale); }
int Time::frameCount() { return state().frames; }
bool Time::inFixedStep() { return state().inFixed; }

void TimeDriver::reset() { state() = TimeState{}; }

void TimeDriver::beginFrame(float unscaledDelta) {
  TimeState& s = state();
  // The cap holds for the unscaled clock too: a 2 s stall counts as 1/3 s, which at scale 0.5
  // moves game time by about 0.167 s.
  s.unscaledDelta = std::min(unscaledDelta, Time::maximumDeltaTime);
  s.delta = s.unscaledDelta * s.scale;
  s.unscaledTime += s.unscaledDelta;
  s.time += s.delta;
  ++s.frames;
}

void TimeDriver::beginFixedStep() { state().inFixed = true; }

void TimeDriver::endFixedStep() {
  // Added at the end, so code inside a step reads the time at which that step starts.
  state().fixedTime += Time::fixedDeltaTime;
  state().inFixed = false;
}

}  // namespace engine
