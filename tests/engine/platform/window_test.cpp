#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string output;
};

Outcome run(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, {}};
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

bool haveXvfbRun() { return run("command -v xvfb-run").exitCode == 0; }

fs::path scratchDir() { return fs::temp_directory_path() / ("ashgrove-window-test-" + std::to_string(::getpid())); }

fs::path scratch(const char* name) {
  fs::create_directories(scratchDir());
  return scratchDir() / name;
}

// Removes the scratch folder when the suite ends.
class Scratch : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(scratchDir()); }
};
const auto* const scratchCleanup = ::testing::AddGlobalTestEnvironment(new Scratch);

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const fs::path& file) { data_ = stbi_load(file.c_str(), &w_, &h_, &n_, 3); }
  ~Picture() { stbi_image_free(data_); }
  bool loaded() const { return data_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Average over a small square, (x, y) from the top-left corner.
  Pixel at(int x, int y) const {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx, ++n) {
        const unsigned char* p = data_ + ((y + dy) * w_ + (x + dx)) * 3;
        r += p[0];
        g += p[1];
        b += p[2];
      }
    return {r / n, g / n, b / n};
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};

TEST(Window, SandboxScreenshotShowsTheLitSceneAndThePanel) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): no display to draw on";
  fs::path shot = scratch("shot.png");
  fs::remove(shot);
  // In sanitizer builds, Mesa and D-Bus keep allocations of their own until exit: not ours to report.
  Outcome r = run("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(ASHGROVE_EXE) +
              " --scene sandbox --frames 30 --screenshot " + shot.string() + " --data-dir " +
              scratch("data").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Picture pic(shot);
  ASSERT_TRUE(pic.loaded()) << r.output;
  ASSERT_EQ(pic.width(), 1280);
  ASSERT_EQ(pic.height(), 720);

  Pixel sky = pic.at(1100, 60), ground = pic.at(900, 650), panel = pic.at(190, 380), health = pic.at(100, 100),
        button = pic.at(60, 150), field = pic.at(320, 330);
  EXPECT_GT(sky.b, sky.r) << "sky";
  EXPECT_GT(sky.b, 120) << "sky";
  EXPECT_GT(ground.g, ground.r + 30) << "lit grass";
  EXPECT_GT(ground.g, 80) << "lit grass";
  EXPECT_LT(panel.r + panel.g + panel.b, 200) << "dark panel";
  EXPECT_GT(health.r, 150) << "health bar fill";
  EXPECT_LT(health.g, 100) << "health bar fill";
  EXPECT_GT(button.g, button.r) << "green button";
  EXPECT_GT(field.r + field.g + field.b, 600) << "white text field";
}

TEST(Window, WithoutADisplayTheGameSaysSoAndHowToRunHeadless) {
  Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ASHGROVE_EXE) + " --frames 1 --data-dir " +
              scratch("data").string());
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

}  // namespace
