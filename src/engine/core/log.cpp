#include "engine/core/log.h"

#include <cstdio>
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

LogState& state() {
  static LogState s;
  return s;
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
  if (s.file.is_open()) s.file << '[' << logKindName(kind) << "] " << message << '\n' << std::flush;
  if (s.writing) return;
  s.writing = true;
  try {
    s.stream.raise(std::string(message), std::string(stackTrace), kind);
  } catch (...) {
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
  state().file.close();
  state().file.open(path, std::ios::app);
  return state().file.is_open();
}

void Log::closeFile() { state().file.close(); }

}  // namespace engine
