/*
 * Sends each log line to stderr, then to the open log file, then to the stream's subscribers. All
 * of it works on one shared LogState, so the echo setting, the file and the subscribers are common
 * to the whole process.
 */
#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  Log::Stream stream;
  bool echo = true;
  std::ofstream file;
  bool writing = false;  // a subscriber that logs must not recurse forever
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
  static LogState s;
  return s;
}

// Local wall-clock time as "HH:mm:ss.mmm", so a log file shows when each line was written.
std::string timeStamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  // The stamp takes 12 characters plus the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

// Every line of a message gets the stamp and kind, so a multi-line message still reads line by line.
void writeToFile(std::ofstream& file, LogKind kind, std::string_view message) {
  std::string prefix = timeStamp() + " [" + std::string(logKindName(kind)) + "] ";
  std::size_t start = 0;
  // "a\nb" gives two stamped lines. A message ending in a newline gives a last line with only the
  // prefix.
  while (true) {
    std::size_t end = message.find('\n', start);
    file << prefix << message.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) << '\n';
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Flushed per message so that the lines are already handed over if the program crashes next.
  file << std::flush;
}

}  // namespace

std::string_view logKindName(LogKind kind) {
  switch (kind) {
    case LogKind::Message: return "info";
    case LogKind::Warning: return "warning";
    case LogKind::Error: return "error";
    case LogKind::Assertion: return "assertion";
    case LogKind::Exception: return "exception";
  }
  return "info";
}

void Log::write(LogKind kind, std::string_view message, std::string_view stackTrace) {
  LogState& s = state();
  if (s.echo) std::cerr << '[' << logKindName(kind) << "] " << message << '\n';
  if (s.file.is_open()) writeToFile(s.file, kind, message);
  // A message logged by a subscriber still reaches stderr and the file, but is not raised again.
  if (s.writing) return;
  s.writing = true;
  try {
    s.stream.raise(std::string(message), std::string(stackTrace), kind);
  } catch (...) {
    // Without this reset, one throwing subscriber would keep every later message from being
    // raised.
    s.writing = false;
    throw;
  }
  s.writing = false;
}

void Log::exception(const std::exception& e, std::string_view where) {
  std::string text = where.empty() ? std::string(e.what()) : std::string(where) + ": " + e.what();
  write(LogKind::Exception, text);
}

Log::Stream& Log::stream() { return state().stream; }

void Log::setEchoToStderr(bool echo) { state().echo = echo; }

bool Log::openFile(const std::string& path) {
  // Opening a stream that already has a file fails, so the old one is closed first.
  state().file.close();
  state().file.open(path, std::ios::app);
  return state().file.is_open();
}

void Log::closeFile() { state().file.close(); }

}  // namespace engine
