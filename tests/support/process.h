#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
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

inline bool haveXvfbRun() { return run("command -v Xvfb").exitCode == 0; }

// The game in a window on a virtual display of its own. Xvfb picks a free display and names it
// (-displayfd), so displays started side by side never collide as xvfb-run's guessed numbers can.
// Sanitizer builds ignore the leaks Mesa and D-Bus keep until exit, which are not ours to report.
// `command` is one simple command (no pipes or redirections).
inline std::string underXvfb(const std::string& command) {
  return "ASAN_OPTIONS=detect_leaks=0 sh -c '"
         "f=$(mktemp); Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>\"$f\" >/dev/null 2>&1 & x=$!; "
         "i=0; while [ ! -s \"$f\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done; "
         "DISPLAY=:$(cat \"$f\") \"$@\"; s=$?; kill $x; wait $x 2>/dev/null; rm -f \"$f\"; exit $s' sh " +
         command;
}

// Runs the tests of this very binary matching `filter` again on a virtual display, with the environment
// variable `variable` naming `folder`: the second run draws and keeps its pictures there.
inline Outcome rerunUnderXvfb(const std::string& filter, const std::string& variable, const std::string& folder) {
  return run(underXvfb("env " + variable + "=" + folder + " " + std::filesystem::read_symlink("/proc/self/exe").string() +
                       " --gtest_filter=" + filter));
}

}  // namespace testing_support
