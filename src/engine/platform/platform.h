#pragma once
#include <memory>
#include <string>

namespace engine {

class Runtime;

// What the game loop needs of the machine it runs on: a window with input, or nothing at
// all when headless. The loop calls pumpEvents before each frame and present after it.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  // Turns window and input events into engine state; false once the player closed the window.
  virtual bool pumpEvents(Runtime& runtime) = 0;
  virtual void present() = 0;
  // Monotonic seconds.
  virtual double now() const = 0;
  // Writes the last presented frame as PNG; false when there is nothing to capture.
  virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
};

// No window, no GPU, no sound device: for tests, benchmarks and automation.
std::unique_ptr<Platform> makeHeadlessPlatform();

}  // namespace engine
