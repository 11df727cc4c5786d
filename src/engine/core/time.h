#pragma once

namespace engine {

// Frame timing, advanced by the runtime. Inside a physics step deltaTime is the fixed step.
class Time {
 public:
  static constexpr float fixedDeltaTime = 0.02f;
  // Longest frame time the game advances by; a stall longer than this is not caught up.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();          // game time in seconds (scaled)
  static float unscaledTime();  // seconds of frames since start (unscaled)
  static float fixedTime();     // game time at the current or last physics step
  // The same clocks without float rounding, for timers that count frames.
  static double preciseTime();
  static double preciseUnscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static int frameCount();
  static bool inFixedStep();
};

// What the runtime uses to drive Time; game code only reads Time.
class TimeDriver {
 public:
  static void reset();
  static void beginFrame(float unscaledDelta);
  static void beginFixedStep();
  static void endFixedStep();
};

}  // namespace engine
