/*
 * Logs exceptions that escape a routine's body and stores each co_await's wait in the promise,
 * where Runtime::resumeRoutines reads it.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing lets the handlers tell types apart; once handled, the routine reaches final
    // suspension and Runtime::resume destroys it.
    throw;
  } catch (const std::exception& e) {
    Log::exception(e, "timed routine");
  } catch (...) {
    Log::write(LogKind::Exception, "timed routine: unknown error");
  }
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  p.queuedFrame = Time::frameCount();
  if (kind == Routine::Wait::Seconds) p.resumeAt = Time::preciseTime() + seconds;
  p.until = std::move(until);
}

}  // namespace engine
