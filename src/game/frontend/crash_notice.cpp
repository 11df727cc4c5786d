/*
 * Fills the label with the crash report's place, or empties and hides it without one.
 */
#include "game/frontend/crash_notice.h"

#include "engine/app/crash_report.h"

void CrashNotice::start() {
  if (!label) return;
  auto report = engine::CrashReport::foundAtStart();
  label->text = report ? "The last run of Ashgrove crashed. What happened is in " + *report : "";
  label->object().setActive(report.has_value());
}
