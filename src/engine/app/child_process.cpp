/*
 * Runs a program through posix_spawn with its stdout and stderr joined on one pipe, and keeps the
 * pid and the pipe's read end. Reading never waits: readAvailable moves what has come into
 * pending_, and readLine cuts whole lines from it. The exit status is collected once and kept in
 * status_, which running and stop consult first, because a child already waited for cannot be
 * waited for again.
 */
#include "engine/app/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {
namespace {

int statusOf(int waited) { return WIFEXITED(waited) ? WEXITSTATUS(waited) : -1; }

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments, std::string& error) {
  if (arguments.empty()) {
    error = "no program to start";
    return nullptr;
  }
  int pipeEnds[2];
  // Both ends close on exec, but the copies dup2 makes on stdout and stderr do not carry that
  // flag, so the child keeps just those.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  // Nothing else of this process goes along: not its sockets, nor the world locks it holds.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns the error number instead of setting errno, and takes argv[0] as a path,
  // without searching PATH.
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies; while this one stays open, the pipe cannot reach its end.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    error = std::strerror(failed);
    return nullptr;
  }
  fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeEnds[0]));
}

ChildProcess::~ChildProcess() {
  stop();
  close(output_);
}

void ChildProcess::readAvailable() {
  char buffer[4096];
  ssize_t n;
  while ((n = read(output_, buffer, sizeof buffer)) > 0) pending_.append(buffer, static_cast<std::size_t>(n));
}

// With "ab\ncd" pending it returns "ab" and keeps "cd" until its newline comes; an empty line
// comes back as an empty string, not as none.
std::optional<std::string> ChildProcess::readLine() {
  readAvailable();
  std::size_t end = pending_.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  return line;
}

bool ChildProcess::running() {
  if (status_) return false;
  int waited = 0;
  if (waitpid(pid_, &waited, WNOHANG) != pid_) return true;
  status_ = statusOf(waited);
  return false;
}

int ChildProcess::stop(std::chrono::milliseconds patience) {
  if (!running()) return *status_;
  kill(pid_, SIGTERM);
  // Its output is read meanwhile: a child blocked on a full pipe would never get to its end.
  for (auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;) {
    readAvailable();
    // Output that arrives during the stop is dropped, along with lines not yet fetched by
    // readLine.
    pending_.clear();
    if (!running()) return *status_;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid_, SIGKILL);
  int waited = 0;
  waitpid(pid_, &waited, 0);
  status_ = statusOf(waited);
  return *status_;
}

}  // namespace engine
