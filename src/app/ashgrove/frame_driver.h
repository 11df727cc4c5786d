#pragma once
#include <optional>

#include "app/ashgrove/frame_report.h"
#include "app/ashgrove/loading_frames.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

// One frame as the game loop runs it: the platform's events, the runtime's frame, the picture.
class FrameDriver {
 public:
  // Frames advance by `fixedSeconds` when given, else by the time that passed in a window, else by 1/60.
  FrameDriver(engine::Runtime& runtime, engine::Platform& platform, std::optional<float> fixedSeconds);
  // False once the window was closed.
  bool step();
  // Each later frame's time and drawing go into `report` (none: nothing is measured).
  void recordInto(FrameReport* report) { report_ = report; }
  // The frames of the last world loading (each loading's figures are logged as it ends).
  const LoadingFrames& loading() const { return loading_; }

 private:
  engine::Runtime& runtime_;
  engine::Platform& platform_;
  std::optional<float> fixed_;
  double last_;
  FrameReport* report_ = nullptr;
  LoadingFrames loading_;
};
