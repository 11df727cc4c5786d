#pragma once
#include <chrono>
#include <string>

namespace engine {

// Date and time texts in the local time zone, in fixed English formats.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint now() { return std::chrono::system_clock::now(); }
  // "Wednesday, December 23, 2026"
  static std::string longDate(TimePoint t = now());
  // "7:49:13 AM"
  static std::string longTime(TimePoint t = now());
  // "07:49:13"
  static std::string hoursMinutesSeconds(TimePoint t = now());
};

}  // namespace engine
