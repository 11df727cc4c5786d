/*
 * Runs real shell commands as child processes to check line output, argument passing, exit codes,
 * stopping and a failed start. Polling loops give up after ten seconds, so a hung child cannot
 * block the run.
 */
#include "engine/app/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engine::ChildProcess;

// The lines written until the program has ended.
std::vector<std::string> linesToTheEnd(ChildProcess& child) {
  std::vector<std::string> lines;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
    // Asked before the lines are drained: a child that writes and ends between the two steps would
    // otherwise lose its last lines.
    bool ended = !child.running();
    while (auto line = child.readLine()) lines.push_back(*line);
    if (ended) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lines;
}

TEST(ChildProcess, ItsOutputAndErrorsComeAsLinesAndItsArgumentsReachItUnread) {
  std::string error;
  // After the script, "sh" becomes $0 and the next argument $1.
  auto child = ChildProcess::start({"/bin/sh", "-c", "echo \"$1\"; echo oops >&2; exit 3", "sh", "a; rm -rf b"}, error);
  ASSERT_TRUE(child) << error;
  EXPECT_EQ(linesToTheEnd(*child), (std::vector<std::string>{"a; rm -rf b", "oops"}));
  EXPECT_EQ(child->exitStatus(), 3);
}

TEST(ChildProcess, StoppingSendsSigtermAndWaitsAndAMissingProgramSaysSo) {
  std::string error;
  auto child = ChildProcess::start({"/bin/sh", "-c", "trap 'echo saved; exit 0' TERM; echo ready; while :; do sleep 0.01; done"}, error);
  ASSERT_TRUE(child) << error;
  // A signal sent before "ready" could arrive before the trap is set and kill the shell without a
  // clean exit.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < end && child->readLine() != "ready";)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(child->stop(), 0) << "it ended by its own hand, as a server that saves does";
  EXPECT_FALSE(child->running());

  EXPECT_FALSE(ChildProcess::start({"/nonexistent/ashgrove-server"}, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
