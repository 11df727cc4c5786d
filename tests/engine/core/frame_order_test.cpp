/*
 * Pins down the order in which a runtime frame calls systems, behaviours and routines. Recorder
 * and PhaseSystem write the names of the callbacks they override into one log reached through
 * g_log, and tests compare that log with an expected sequence or count its entries. FrameOrder
 * points g_log at its own vector while a test is alive. Time is fed in by hand through frame(),
 * where 0.02 s is worth one physics step. Later tests use small local behaviours for activation,
 * errors and pausing.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::RuntimeTest;

namespace {

// Not owned. It is null whenever no FrameOrder fixture is alive, and note() then drops the entry.
std::vector<std::string>* g_log = nullptr;
void note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

class Recorder : public Behaviour {
 public:
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  // Both routines run to their first wait at once, so what they note later shows where in a frame
  // each kind of wait resumes.
  void start() override {
    note("start");
    startRoutine(endOfFrameOnce());
    startRoutine(nextFrameOnce());
  }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  Routine endOfFrameOnce() {
    co_await endOfFrame();
    note("endOfFrame");
  }
  Routine nextFrameOnce() {
    co_await nextFrame();
    note("nextFrame");
  }
};

class PhaseSystem : public System {
 public:
  void beginFrame() override { note("beginFrame"); }
  void sceneChange() override { note("sceneChange"); }
  void physicsStep(float) override { note("physicsStep"); }
  void afterUpdate() override { note("afterUpdate"); }
  void render() override { note("render"); }
  void endFrame() override { note("endFrame"); }
};

class FrameOrder : public RuntimeTest {
 protected:
  FrameOrder() { g_log = &log; }
  // This body runs before log and the base fixture are destroyed. Callbacks that arrive while the
  // runtime is torn down therefore find null and do not write to a dead vector.
  ~FrameOrder() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(FrameOrder, OneFrameRunsThePhasesInOrder) {
  // Asking for the service is what brings PhaseSystem into the runtime; the returned reference is
  // not needed.
  runtime->service<PhaseSystem>();
  Object* o = runtime->create("thing");
  o->add<Recorder>();
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "onEnable"}));  // at once on creation
  log.clear();

  runtime->frame(0.02f);  // exactly one physics step
  // "nextFrame" is absent because its routine only began waiting in this frame, while the
  // end-of-frame wait is met in the same one.
  EXPECT_EQ(log, (std::vector<std::string>{"beginFrame", "sceneChange", "start", "fixedUpdate", "physicsStep",
                                           "update", "afterUpdate", "lateUpdate", "render", "endOfFrame",
                                           "endFrame"}));
  log.clear();
  runtime->frame(0.02f);
  // "start" and "endOfFrame" do not come again. The next-frame routine resumes after the updates
  // and before lateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"beginFrame", "sceneChange", "fixedUpdate", "physicsStep", "update",
                                           "afterUpdate", "nextFrame", "lateUpdate", "render", "endFrame"}));
  log.clear();
  runtime->destroy(o);
  // Destroying disables the behaviour at once, but onDestroy waits until just before the next
  // endFrame.
  EXPECT_EQ(log, (std::vector<std::string>{"onDisable"}));
  runtime->frame(0.02f);
  EXPECT_EQ(log.back(), "endFrame");
  EXPECT_EQ(log[log.size() - 2], "onDestroy");
}

// Steps are 0.02 s long and the remainder carries over: 0.01 gives none, another 0.01 gives the
// first, and a further 0.05 brings the total to 0.07 s, which is three steps with 0.01 left.
TEST_F(FrameOrder, PhysicsStepsFollowAccumulatedTime) {
  runtime->service<PhaseSystem>();
  // Counts since the log was last cleared, not for the last frame alone.
  auto steps = [&] { return std::count(log.begin(), log.end(), std::string("physicsStep")); };
  runtime->frame(0.01f);
  EXPECT_EQ(steps(), 0);
  runtime->frame(0.01f);
  EXPECT_EQ(steps(), 1);
  runtime->frame(0.05f);
  EXPECT_EQ(steps(), 3);
  log.clear();
  Time::setTimeScale(0);  // paused game time: no steps
  runtime->frame(0.1f);
  EXPECT_EQ(steps(), 0);
  // The scale is set through a static function, so it is put back before the test ends.
  Time::setTimeScale(1);
}

TEST_F(FrameOrder, BehaviourMadeDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    void update() override {
      // Without the flag every update would add one more Recorder and the counts below would be
      // wrong.
      if (!spawned) {
        spawned = true;
        object().add<Recorder>();
      }
    }
    bool spawned = false;
  };
  runtime->create("s")->add<Spawner>();
  runtime->frame(1 / 60.f);
  // The Recorder was added in the middle of the frame and must not be updated in it; its start and
  // first update both belong to the second frame.
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("update")), 0);
  runtime->frame(1 / 60.f);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("start")), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("update")), 1);
}

TEST_F(FrameOrder, InactiveObjectsAwakeWhenFirstActivated) {
  Object* o = runtime->create("pooled");
  // Must come before add, since adding to an active object calls awake immediately.
  o->setActive(false);
  o->add<Recorder>();
  frames(2);
  EXPECT_TRUE(log.empty());
  o->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"awake", "onEnable"}));
  log.clear();
  o->setActive(false);
  o->setActive(true);
  // awake happens once in a lifetime, so the second activation brings only onEnable.
  EXPECT_EQ(log, (std::vector<std::string>{"onDisable", "onEnable"}));
}

// A scene-wide manager on a root, waking with its tree, finds the tree's tagged objects already active.
TEST_F(FrameOrder, AWakingTreeIsActiveThroughoutBeforeItsFirstAwake) {
  // Takes its count inside awake, the moment at which the rest of the tree has to be active
  // already.
  struct Counter : Behaviour {
    std::size_t seen = 0;
    void awake() override { seen = Runtime::current().findAllWithTag("zone").size(); }
  };
  Object* world = runtime->create("world");
  world->setActive(false);
  auto* counter = world->add<Counter>();
  for (int i = 0; i < 3; ++i) {
    Object* zone = runtime->create("zone");
    zone->setTag("zone");
    // Each zone is made as an active root and becomes inactive by moving under the inactive world.
    // Activating world must therefore switch on all three before the counter on the root wakes.
    zone->setParent(world);
  }
  world->setActive(true);
  EXPECT_EQ(counter->seen, 3u);
}

TEST_F(FrameOrder, AnErrorEndsOnlyThatStep) {
  struct Thrower : Behaviour {
    void update() override {
      ++calls;
      throw std::runtime_error("boom");
    }
    int calls = 0;
  };
  testing_support::LogCapture capture;
  auto* t = runtime->create("bad")->add<Thrower>();
  frames(3);
  // Three calls in three frames show that a throwing behaviour stays enabled and is called again.
  EXPECT_EQ(t->calls, 3);
  // The log entry is made of the object's name, the callback and the exception text.
  EXPECT_TRUE(capture.contains("bad.update: boom"));
}

TEST_F(FrameOrder, PauseAndResumeReachEveryActiveBehaviour) {
  struct Pausable : Behaviour {
    void onApplicationPause(bool p) override { seen.push_back(p); }
    std::vector<bool> seen;
  };
  auto* p = runtime->create("p")->add<Pausable>();
  runtime->setPaused(true);
  runtime->setPaused(false);
  // No frame is run here, so both notices must be delivered by setPaused itself.
  EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

}  // namespace
