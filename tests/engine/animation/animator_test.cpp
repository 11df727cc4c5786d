#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/procedural_motion.h"
#include "support/runtime_fixture.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::RuntimeTest;

namespace {

// Idle <-> Walk on the bool "isWalking"; "Attack" from any state on a trigger, back to Idle
// once played; "Use" plays once and stays.
std::shared_ptr<AnimatorController> hands() {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"isWalking", ParameterType::Bool}, {"attack", ParameterType::Trigger},
                   {"speed", ParameterType::Float, false, 0.5f}};
  AnimatorState idle{"Idle", 1, 1, true, {{"Walk", {{"isWalking", ConditionMode::If}}}}};
  AnimatorState walk{"Walk", 1, 1, true,
                     {{"Idle", {{"isWalking", ConditionMode::IfNot}}}, {"Run", {{"speed", ConditionMode::Greater, 2}}}}};
  AnimatorState run{"Run", 1, 1, true, {}};
  AnimatorState attack{"Attack", 0.5f, 1, false, {{"Idle", {}, true, 1}}};
  AnimatorState use{"Use", 1, 1, false, {}};
  c->states = {idle, walk, run, attack, use};
  c->anyStateTransitions = {{"Attack", {{"attack", ConditionMode::If}}}};
  return c;
}

class AnimatorTest : public RuntimeTest {
 protected:
  AnimatorTest() {
    animator = runtime->create("hands")->add<Animator>();
    animator->setController(hands());
  }
  Animator* animator;
};

TEST_F(AnimatorTest, StartsInTheEntryStateWithParameterDefaults) {
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);
  EXPECT_FALSE(animator->getBool("isWalking"));
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
  animator->setBool("isWalking", true);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  animator->setFloat("speed", 3);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Run");
  animator->play("Walk");
  animator->setFloat("speed", 0);
  animator->setBool("isWalking", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
  animator->setTrigger("attack");
  frames(1, 0.1f);
  EXPECT_EQ(animator->currentState(), "Attack");
  EXPECT_FALSE(animator->getBool("attack"));  // used up
  frames(3, 0.1f);
  EXPECT_EQ(animator->currentState(), "Attack");
  frames(2, 0.1f);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayRestartsAndNonLoopingStatesHoldTheirEnd) {
  animator->play("Use");
  frames(30, 0.05f);
  EXPECT_EQ(animator->currentState(), "Use");
  EXPECT_GT(animator->normalizedTime(), 1);
  animator->play("Use");
  EXPECT_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStill) {
  animator->play("Use");
  animator->setEnabled(false);
  frames(10);
  EXPECT_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorTest, SwappingControllerStartsOverAndUnknownNamesWarn) {
  animator->setBool("isWalking", true);
  auto other = std::make_shared<AnimatorController>();
  other->states = {{"Drive", 1, 1, true, {}}};
  other->defaultState = "Drive";
  animator->setController(other);
  EXPECT_EQ(animator->currentState(), "Drive");
  LogCapture log;
  animator->setBool("isWalking", true);
  animator->play("Idle");
  EXPECT_EQ(animator->currentState(), "Drive");
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_FALSE(animator->getBool("isWalking"));
}

TEST(ProceduralMotion, RecoilSpringsBackAndShakeDiesDown) {
  Recoil r;
  r.kick(5);
  float first = r.step(0.016f);
  EXPECT_LT(first, 5);
  for (int i = 0; i < 200; ++i) r.step(0.016f);
  EXPECT_EQ(r.offset, 0);
  Shake s;
  s.add(1);
  Vec3 a = s.step(0.1f);
  EXPECT_LE(std::fabs(a.x), 1);
  for (int i = 0; i < 20; ++i) s.step(0.1f);
  EXPECT_EQ(s.step(0.1f), (Vec3{0, 0, 0}));
  EXPECT_NEAR(headBob(0, 0.1f, 2).y, 0.05f, 1e-6f);
}

}  // namespace
