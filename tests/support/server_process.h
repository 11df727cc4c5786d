#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// ashgrove-server in a data folder of the test's, its output read for the "Listening on" line.
class ServerProcess {
 public:
  ServerProcess(const std::string& world, const std::string& dataDir, std::vector<std::string> extra = {})
      : dataDir_(dataDir) {
    std::vector<std::string> args{ASHGROVE_SERVER_EXE, "--world", world, "--data-dir", dataDir, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      int log = open((dataDir + "/server-stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (log >= 0) dup2(log, STDERR_FILENO);
      close(out[0]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    output_ = fdopen(out[0], "r");
  }
  ~ServerProcess() {
    // What the server logged, to read beside a failure.
    if (::testing::Test::HasFailure()) std::system(("cat '" + dataDir_ + "/server-stderr.txt' >&2").c_str());
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_) fclose(output_);
  }

  // The port of the "Listening on" line, or 0 when the server ended first.
  std::uint16_t waitListening() {
    char line[256];
    while (output_ && std::fgets(line, sizeof line, output_)) {
      std::string text = line;
      if (auto at = text.find("Listening on 0.0.0.0:"); at != std::string::npos)
        return static_cast<std::uint16_t>(std::stoi(text.substr(at + 21)));
    }
    return 0;
  }
  void signal(int sig) { kill(pid_, sig); }
  // The exit status, -1 when it ended by a signal.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string dataDir_;
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  bool exited_ = false;
};

}  // namespace testing_support
