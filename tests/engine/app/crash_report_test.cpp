#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/crash_report.h"
#include "engine/app/files.h"
#include "engine/app/log_files.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::CrashReport;

// The deliberate fault, under a name the stack must show.
// The fault is raised rather than made by a store through null, which the sanitizer build's
// undefined-behaviour checks would stop before any signal. The empty statement after it keeps the call
// from becoming a jump, so this function stays on the stack.
[[gnu::noinline]] void faultOnPurposeInATestBuild() {
  std::raise(SIGSEGV);
  asm volatile("" ::: "memory");
}

// Runs `crash` in a child process with the reporter installed; returns the signal that ended it.
template <class F>
int crashInAChild(const std::string& folder, F crash) {
  pid_t child = fork();
  if (child == 0) {
    engine::Log::setEchoToStderr(false);
    CrashReport::install(folder);
    for (int i = 0; i < 60; ++i) engine::Log::info("line " + std::to_string(i));
    crash();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string onlyReport(const std::string& folder) {
  std::string found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("crash-", 0) == 0) {
      EXPECT_TRUE(found.empty()) << "one report";
      found = e.path().string();
    }
  return found;
}

TEST(CrashReport, AFaultWritesTheSignalAStackTheVersionAndTheLastLogLines) {
  testing_support::TempDir dir;
  EXPECT_EQ(crashInAChild(dir.path, faultOnPurposeInATestBuild), SIGSEGV) << "the process still ends as it would";
  std::string path = onlyReport(dir.path);
  ASSERT_FALSE(path.empty());
  std::string report = engine::readFile(path);
  EXPECT_NE(report.find("Ashgrove " + engine::Application::version() + " crashed"), std::string::npos) << report;
  EXPECT_NE(report.find("signal 11 (SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("faultOnPurposeInATestBuild"), std::string::npos) << "a symbolised stack\n" << report;
  EXPECT_NE(report.find("[info] line 59"), std::string::npos);
  EXPECT_NE(report.find("[info] line 10"), std::string::npos) << "the last 50 lines";
  EXPECT_EQ(report.find("[info] line 9\n"), std::string::npos) << "and no more";

  EXPECT_EQ(CrashReport::untold(dir.path), path) << "the next start tells of it";
  EXPECT_EQ(CrashReport::untold(dir.path), std::nullopt) << "once";
}

TEST(CrashReport, AnUncaughtExceptionIsReportedWithItsMessage) {
  testing_support::TempDir dir;
  // From a thread of its own, so that no test framework catches it first.
  auto uncaught = [] { std::thread([] { throw std::runtime_error("the save writer gave up"); }).join(); };
  EXPECT_EQ(crashInAChild(dir.path, uncaught), SIGABRT);
  std::string report = engine::readFile(onlyReport(dir.path));
  EXPECT_NE(report.find("an uncaught exception: the save writer gave up"), std::string::npos) << report;
}

TEST(LogFiles, TheLastFiveRunsAreKept) {
  testing_support::TempDir dir;
  for (int run = 1; run <= 7; ++run) {
    engine::rotateLogFiles(dir.path, "ashgrove", 5);
    std::ofstream(dir.path + "/ashgrove.log") << "run " << run;
  }
  EXPECT_EQ(engine::readFile(dir.path + "/ashgrove.log"), "run 7");
  EXPECT_EQ(engine::readFile(dir.path + "/ashgrove.4.log"), "run 3");
  EXPECT_FALSE(fs::exists(dir.path + "/ashgrove.5.log"));
}

}  // namespace
