/*
 * Chooses each frame's time step and advances the game by it, stopping before the frame once the
 * platform reports its end.
 */
#include "app/ashgrove/frame_driver.h"

FrameDriver::FrameDriver(engine::Runtime& runtime, engine::Platform& platform, std::optional<float> fixedSeconds)
    : runtime_(runtime), platform_(platform), fixed_(fixedSeconds), last_(platform.now()) {}

bool FrameDriver::step() {
  if (!platform_.pumpEvents(runtime_)) return false;
  float dt = fixed_.value_or(1.0f / 60.0f);
  if (!platform_.headless() && !fixed_) {
    double now = platform_.now();
    dt = static_cast<float>(now - last_);
    // The clock starts at construction, so the first windowed step includes the time since then.
    last_ = now;
  }
  runtime_.frame(dt);
  platform_.present();
  return true;
}
