/*
 * Runs one frame in a fixed order, events, runtime, picture, then records how long all three took.
 * A closed window stops the frame before the runtime is stepped.
 */
#include "app/ashgrove/frame_driver.h"

#include <chrono>

#include "engine/core/log.h"
#include "game/persistence/scene/save_load_manager.h"

FrameDriver::FrameDriver(engine::Runtime& runtime, engine::Platform& platform, std::optional<float> fixedSeconds)
    : runtime_(runtime), platform_(platform), fixed_(fixedSeconds), last_(platform.now()) {}

bool FrameDriver::step() {
  const auto started = std::chrono::steady_clock::now();
  if (!platform_.pumpEvents(runtime_)) return false;
  // A headless run does not follow the clock: 600 frames are ten seconds of game time, however
  // fast they are computed.
  float dt = fixed_.value_or(1.0f / 60.0f);
  if (!platform_.headless() && !fixed_) {
    double now = platform_.now();
    dt = static_cast<float>(now - last_);
    last_ = now;
  }
  runtime_.frame(dt);
  platform_.present();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (report_) report_->add(seconds, runtime_.service<engine::RenderSystem>().stats());
  if (loading_.add(seconds, SaveLoadManager::loading())) engine::Log::info(loading_.text());
  return true;
}
