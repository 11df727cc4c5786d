#pragma once
#include <optional>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

// One frame as the game loop runs it: the platform's events, the runtime's frame, the picture.
class FrameDriver {
 public:
  // Frames advance by `fixedSeconds` when given, else by the time that passed in a window, else by 1/60.
  FrameDriver(engine::Runtime& runtime, engine::Platform& platform, std::optional<float> fixedSeconds);
  // False once the window was closed.
  bool step();

 private:
  engine::Runtime& runtime_;
  engine::Platform& platform_;
  std::optional<float> fixed_;
  double last_;
};
