/*
 * Builds English date and clock texts by splitting a time point into local calendar parts and
 * joining them by hand, so the process locale has no say in the wording.
 */
#include "engine/app/clock.h"

#include <ctime>

namespace engine {
namespace {

std::tm local(Clock::TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // The result goes into the caller's own struct, so calls do not share a static buffer.
  localtime_r(&tt, &tm);
  return tm;
}

constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string Clock::longDate(TimePoint t) {
  std::tm tm = local(t);
  return std::string(kDays[tm.tm_wday]) + ", " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + ", " +
         std::to_string(tm.tm_year + 1900);
}

std::string Clock::longTime(TimePoint t) {
  std::tm tm = local(t);
  // Hours 0 and 12 both leave 0 and are shown as 12: 0 gives 12 AM, 12 gives 12 PM and 13 gives 1
  // PM.
  int h = tm.tm_hour % 12;
  return std::to_string(h == 0 ? 12 : h) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) +
         (tm.tm_hour < 12 ? " AM" : " PM");
}

std::string Clock::hoursMinutesSeconds(TimePoint t) {
  std::tm tm = local(t);
  return two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec);
}

}  // namespace engine
