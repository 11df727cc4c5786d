#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/log.h"

// A fresh persistent data folder per test, and the error lines logged meanwhile.
class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ashgrove-persistence-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::Application::setPersistentDataPath(folder_.string());
    engine::Log::setEchoToStderr(false);
    subscription_ = engine::Log::stream().add([this](const std::string& message, const std::string&, engine::LogKind kind) {
      if (kind == engine::LogKind::Error) errors.push_back(message);
    });
  }
  void TearDown() override {
    engine::Log::stream().remove(subscription_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path saveFolder() const { return folder_ / "savegame"; }
  std::vector<std::string> saveFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(saveFolder())) return names;
    // As the world list sees them: files only.
    for (const auto& e : std::filesystem::directory_iterator(saveFolder()))
      if (!e.is_directory()) names.push_back(e.path().filename().string());
    return names;
  }

  // A refused file is logged as "Failed to load file", with the reason on the next line.
  bool refusedWithReason() const { return errors.size() == 2 && errors[0] == "Failed to load file" && !errors[1].empty(); }

  std::vector<std::string> errors;

 private:
  std::filesystem::path folder_;
  engine::Log::Stream::Id subscription_ = 0;
};
