/*
 * Checks when routines resume, stop and get refused. Waiter's routines record frame numbers or
 * count their passes, and the tests compare these with the number of frames they have run. A
 * routine runs to its first wait as soon as it is started, so its first entry belongs to the frame
 * in which startRoutine is called.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::RuntimeTest;

namespace {

class Waiter : public Behaviour {
 public:
  Routine seconds(float s) {
    startedAt = Time::frameCount();
    co_await waitSeconds(s);
    resumedAt = Time::frameCount();
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) co_await nextFrame();
    resumedAt = Time::frameCount();
  }
  Routine endOfFrameThenNext() {
    co_await endOfFrame();
    marks.push_back("eof" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    marks.push_back("next" + std::to_string(Time::frameCount()));
  }
  // Ticks before it waits, so starting it counts one and each later frame adds one more.
  Routine forever() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  // -1 means that the point has not been reached; real values are frame numbers.
  int startedAt = -1, resumedAt = -1, ticks = 0;
  std::vector<std::string> marks;
};

using Routines = RuntimeTest;

TEST_F(Routines, TwoSecondsAtSixtyFramesIs120Frames) {
  auto* w = runtime->create("w")->add<Waiter>();
  frames(1);  // frame 1
  w->startRoutine(w->seconds(2.0f));
  EXPECT_EQ(w->startedAt, 1);
  // Started in frame 1, so 120 frames later is frame 121. These 119 frames stop just short of it.
  frames(119);
  EXPECT_EQ(w->resumedAt, -1);
  frames(1);
  EXPECT_EQ(w->resumedAt, 121);
}

TEST_F(Routines, NextFrameAndEndOfFrame) {
  auto* w = runtime->create("w")->add<Waiter>();
  frames(1);
  w->startRoutine(w->frames(3));
  frames(3);
  // Three waits beginning in frame 1 end in frame 4.
  EXPECT_EQ(w->resumedAt, 4);

  frames(1);  // frame 5
  w->startRoutine(w->endOfFrameThenNext());
  EXPECT_TRUE(w->marks.empty());
  frames(1);  // frame 6: its end of frame, then frame 7's routine pass
  frames(1);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"eof6", "next7"}));
}

TEST_F(Routines, StopOneStopAllAndDeactivation) {
  Object* o = runtime->create("w");
  auto* w = o->add<Waiter>();
  RoutineId id = w->startRoutine(w->forever());
  EXPECT_EQ(w->ticks, 1);  // runs to its first wait at once
  frames(2);
  // One tick from the start and one from each of the two frames.
  EXPECT_EQ(w->ticks, 3);
  w->stopRoutine(id);
  frames(2);
  EXPECT_EQ(w->ticks, 3);

  w->startRoutine(w->forever());
  w->startRoutine(w->forever());
  w->stopAllRoutines();
  frames(1);
  // The two new routines ticked once each on starting, 3 + 2 = 5, and were stopped before the
  // frame.
  EXPECT_EQ(w->ticks, 5);

  w->startRoutine(w->forever());
  o->setActive(false);
  o->setActive(true);
  frames(2);
  // Only the starting tick was added. Deactivation ends the routine for good, and activating the
  // object again does not revive it.
  EXPECT_EQ(w->ticks, 6);
  EXPECT_EQ(runtime->routineCount(), 0u);

  // Disabling only the behaviour keeps its routines going.
  w->startRoutine(w->forever());
  w->setEnabled(false);
  frames(2);
  // 6, plus one on starting, plus two frames.
  EXPECT_EQ(w->ticks, 9);
}

TEST_F(Routines, EndWithTheirObject) {
  Object* o = runtime->create("w");
  auto* w = o->add<Waiter>();
  w->startRoutine(w->forever());
  runtime->destroy(o);
  frames(3);
  EXPECT_EQ(runtime->routineCount(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  testing_support::LogCapture capture;
  Object* o = runtime->create("sleeper");
  auto* w = o->add<Waiter>();
  o->setActive(false);
  // 0 is the id for a routine that was not started. Calling forever() only makes the routine and
  // its body waits for startRoutine, so a refusal leaves ticks at 0.
  EXPECT_EQ(w->startRoutine(w->forever()), 0u);
  EXPECT_EQ(w->ticks, 0);
  EXPECT_TRUE(capture.contains("sleeper"));
}

}  // namespace
