#pragma once
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A program this process started and owns: its output (stdout and stderr together) read a line at a
// time without waiting, and stopped with SIGTERM, waited for, when asked or when this object goes.
class ChildProcess {
 public:
  // Starts `arguments[0]` with the rest as its arguments, straight from the list (no shell reads them).
  // None, with `error` saying why, when it cannot start.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments, std::string& error);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next whole line it wrote (without its newline), if one has come.
  std::optional<std::string> readLine();
  // Whether it still runs; once it has ended, its exit status (-1 when a signal ended it).
  bool running();
  std::optional<int> exitStatus() const { return status_; }
  // SIGTERM, then waits for it to end; after `patience` it is killed outright. Returns the exit status.
  int stop(std::chrono::milliseconds patience = std::chrono::seconds(30));

 private:
  ChildProcess(pid_t pid, int output) : pid_(pid), output_(output) {}
  void readAvailable();

  pid_t pid_;
  int output_;
  std::string pending_;  // read and not yet a whole line
  std::optional<int> status_;
};

}  // namespace engine
