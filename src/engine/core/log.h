#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "common/event.h"

namespace engine {

enum class LogKind { Message, Warning, Error, Assertion, Exception };

std::string_view logKindName(LogKind kind);

// The application's log stream. Every line is echoed to stderr (unless muted) and to the
// log file once one is open, then raised to subscribers such as the developer console.
class Log {
 public:
  static void info(std::string_view message) { write(LogKind::Message, message); }
  static void warning(std::string_view message) { write(LogKind::Warning, message); }
  static void error(std::string_view message) { write(LogKind::Error, message); }
  static void assertion(std::string_view message) { write(LogKind::Assertion, message); }
  static void exception(const std::exception& e, std::string_view where = {});
  static void write(LogKind kind, std::string_view message, std::string_view stackTrace = {});

  // (message, stack trace, kind)
  using Stream = Event<const std::string&, const std::string&, LogKind>;
  static Stream& stream();

  static void setEchoToStderr(bool echo);
  // Appends every later line to the file; false when it cannot be opened.
  static bool openFile(const std::string& path);
  static void closeFile();
};

}  // namespace engine
