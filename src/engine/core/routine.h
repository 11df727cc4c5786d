#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// A timed routine: a C++20 coroutine that a behaviour starts and the runtime resumes
// between frames. Inside one, `co_await` a wait:
//   co_await waitSeconds(1.5f);   // seconds of scaled frame time
//   co_await nextFrame();         // the next frame's routine pass
//   co_await endOfFrame();        // after this frame has been rendered
//   co_await waitUntil([&] { return ready; });
class Routine {
 public:
  enum class Wait { None, Seconds, NextFrame, EndOfFrame, Until };

  struct promise_type {
    Wait wait = Wait::None;
    double resumeAt = 0;
    int queuedFrame = 0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  Routine::Wait kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter waitSeconds(float seconds) { return {Routine::Wait::Seconds, seconds, {}}; }
inline detail::WaitAwaiter nextFrame() { return {Routine::Wait::NextFrame, 0, {}}; }
inline detail::WaitAwaiter endOfFrame() { return {Routine::Wait::EndOfFrame, 0, {}}; }
// Checked once per frame in the routine pass, from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {Routine::Wait::Until, 0, std::move(condition)};
}

}  // namespace engine
