/*
 * Runs the game loop without a screen: pumping events reports true at once and presenting does
 * nothing, so the loop is neither delayed nor told to quit here.
 */
#include <chrono>

#include "engine/platform/platform.h"

namespace engine {
namespace {

class HeadlessPlatform : public Platform {
 public:
  bool headless() const override { return true; }
  bool pumpEvents(Runtime&) override { return true; }
  void present() override {}
  double now() const override {
    // The clock's epoch is arbitrary, so only differences between two readings mean something.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
