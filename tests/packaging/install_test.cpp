// The game as a player installs it: every file in its place, and the installed game playing a world
// from the content it brought along, not from the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

TEST(Install, PutsEveryFileInItsPlaceAndTheInstalledGamePlaysAWorld) {
  TempDir prefix, data;
  // Installing into a temporary prefix leaves the system untouched and needs no special rights.
  Outcome installed = run(std::string(CMAKE_COMMAND) + " --install " + ASHGROVE_BINARY_DIR + " --prefix " + prefix.path);
  ASSERT_EQ(installed.exitCode, 0) << installed.output;

  fs::path root(prefix.path);
  // EXPECT rather than ASSERT, so a single run names every missing file.
  for (const char* file : {"bin/ashgrove", "bin/ashgrove-save", "bin/ashgrove-server",
                           "share/ashgrove/ProjectSettings.json", "share/ashgrove/Scenes/build.json", "share/applications/ashgrove.desktop",
                           "share/metainfo/ashgrove.metainfo.xml", "share/icons/hicolor/16x16/apps/ashgrove.png",
                           "share/icons/hicolor/48x48/apps/ashgrove.png", "share/icons/hicolor/256x256/apps/ashgrove.png"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  // The manual page is required only where help2man is found, so a machine without it still
  // passes.
  if (run("command -v help2man").exitCode == 0) {
    EXPECT_TRUE(fs::is_regular_file(root / "share/man/man6/ashgrove.6"));
  }

  fs::path report = fs::path(data.path) / "report.json";
  // Starting from / with ASHGROVE_CONTENT_DIR unset takes away the working directory and the
  // override as ways to reach the source tree's content.
  Outcome played = run("cd / && env -u ASHGROVE_CONTENT_DIR " + (root / "bin/ashgrove").string() +
                       " --headless --world Installed --frames 30 --data-dir " + data.path + " --report " + report.string());
  ASSERT_EQ(played.exitCode, 0) << played.output;
  // The game prints the folder it chose; it must be the one under this prefix, since a run on
  // other content could also exit with 0.
  EXPECT_NE(played.output.find("Content from " + (root / "share/ashgrove").string()), std::string::npos) << played.output;
  nlohmann::json state = nlohmann::json::parse(std::ifstream(report));
  EXPECT_EQ(state["scene"], "Game");
  EXPECT_EQ(state["world"], "Installed");
}

}  // namespace
