/*
 * Checks that each line in the log file carries a time and a level, even when one message spans
 * several lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

using namespace engine;

TEST(Log, EveryLineOfTheFileCarriesATimeStamp) {
  testing_support::TempDir dir;
  std::string path = dir.path + "/ashgrove.log";
  Log::setEchoToStderr(false);
  ASSERT_TRUE(Log::openFile(path));
  Log::info("first");
  Log::warning("two\nlines");
  // Closed before reading, so that everything written has reached the file.
  Log::closeFile();
  Log::setEchoToStderr(true);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::regex stamped(R"(\d\d:\d\d:\d\d\.\d\d\d \[(info|warning)\] .+)");
  // Two messages but three lines, since "two\nlines" is split and both halves are stamped.
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
  EXPECT_TRUE(lines[0].ends_with("[info] first"));
  EXPECT_TRUE(lines[2].ends_with("[warning] lines"));
}
