#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct Outcome {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs a shell command to its end, as a player or a script would start the game.
inline Outcome run(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, {}};
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

inline bool haveXvfbRun() { return run("command -v xvfb-run").exitCode == 0; }

// The game in a window on a virtual display; sanitizer builds ignore the leaks Mesa and D-Bus keep
// until exit, which are not ours to report.
inline std::string underXvfb(const std::string& command) {
  return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " + command;
}

}  // namespace testing_support
