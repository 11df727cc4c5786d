#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "support/temp_dir.h"

namespace testing_support {

// A fresh headless runtime per test, driven frame by frame at a fixed step and a fixed seed.
class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() {
    engine::Log::setEchoToStderr(false);
    Random::seed(1234);
    runtime = std::make_unique<engine::Runtime>();
  }
  ~RuntimeTest() override {
    runtime.reset();
    engine::Log::setEchoToStderr(true);
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) runtime->frame(dt);
  }

  std::unique_ptr<engine::Runtime> runtime;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    id_ = engine::Log::stream().add([this](const std::string& m, const std::string&, engine::LogKind k) {
      lines.push_back({k, m});
    });
  }
  ~LogCapture() { engine::Log::stream().remove(id_); }
  bool contains(const std::string& text) const {
    for (auto& l : lines)
      if (l.second.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::pair<engine::LogKind, std::string>> lines;

 private:
  std::uint64_t id_;
};

}  // namespace testing_support
