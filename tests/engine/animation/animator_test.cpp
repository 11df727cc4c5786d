/*
 * Tests the animator's state machine, its blending of clips onto child objects, and the small
 * procedural motions. Most cases share the controller built by hands(), set parameters or play a
 * state by name, then step frames and read the state or the child's pose. Parameter changes take
 * effect on a transition only when a frame is stepped, while play() switches at once.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_clip.h"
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
  // Attack's way back has no condition and waits for the exit time of 1, that is, the end of one
  // full play.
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
  // Run has no transition out, so the test has to play Walk by name. Speed is lowered before the
  // next frame so that Walk does not go straight back to Run.
  animator->play("Walk");
  animator->setFloat("speed", 0);
  animator->setBool("isWalking", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

// Attack lasts 0.5 s. After the frame that enters it, three frames of 0.1 s leave it still
// playing, and two more bring it to its end and back to Idle.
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
  // The time goes on past 1 although the state does not loop, so a value above 1 means it has
  // played out.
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
  // This controller has neither the parameter isWalking nor a state Idle, so the two calls below
  // log one warning each and change nothing.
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
  // The comparison is exact: the spring has to settle on 0 and not merely come close to it.
  EXPECT_EQ(r.offset, 0);
  Shake s;
  s.add(1);
  Vec3 a = s.step(0.1f);
  EXPECT_LE(std::fabs(a.x), 1);
  for (int i = 0; i < 20; ++i) s.step(0.1f);
  EXPECT_EQ(s.step(0.1f), (Vec3{0, 0, 0}));
  EXPECT_NEAR(headBob(0, 0.1f, 2).y, 0.05f, 1e-6f);
}

// A punch: the hand goes 0.4 forward in 0.1 s and back by 0.2 s, turning 30 degrees on the way out.
std::shared_ptr<AnimationClip> jab() {
  auto clip = std::make_shared<AnimationClip>();
  // The turn has no key at 0.2 s, so it holds its last value of 30 degrees while the hand moves
  // back.
  clip->curves = {{"Arm/Hand", {{0, {}}, {0.1f, {0, 0, 0.4f}}, {0.2f, {}}}, {{0, {}}, {0.1f, {30, 0, 0}}}}};
  return clip;
}

TEST(AnimationClip, SamplesLinearlyBetweenKeysAndHoldsOutsideThem) {
  // The keys are copied, since the clip itself is gone once this statement ends.
  auto keys = jab()->curves[0].position;
  // Halfway between the keys at 0 and 0.1 s, the hand is at half of 0.4.
  EXPECT_EQ(AnimationClip::sample(keys, 0.05f), (Vec3{0, 0, 0.2f}));
  EXPECT_EQ(AnimationClip::sample(keys, -1), Vec3{});
  EXPECT_EQ(AnimationClip::sample(keys, 5), Vec3{});
  EXPECT_EQ(AnimationClip::sample({}, 0.1f), Vec3{});
  // The length comes from the latest key, 0.2 s, although the turn ends at 0.1 s.
  EXPECT_FLOAT_EQ(jab()->length(), 0.2f);
}

TEST_F(AnimatorTest, AStateClipMovesANamedChildFromItsRestAndBlendsBackWhenTheStateChanges) {
  // The clip finds its target by the path Arm/Hand below the animator's object, so these names and
  // their nesting must match the curve.
  Object* hand = runtime->create("Hand", runtime->create("Arm", &animator->object()));
  hand->setLocalPosition({0.3f, -0.3f, 0.5f});
  auto c = hands();
  for (AnimatorState& s : c->states)
    if (s.name == "Attack") s.clip = jab();
  animator->setController(c);
  // Without blending the clip's pose applies in full on the first step.
  animator->blendSeconds = 0;
  animator->play("Attack");
  animator->step(0.1f);
  // Clip values are added to the rest pose: 0.5 at rest plus 0.4 from the clip gives 0.9.
  EXPECT_NEAR(hand->localPosition().z, 0.9f, 1e-4f);
  EXPECT_NEAR(hand->localEulerAngles().x, 30, 1e-3f);

  animator->blendSeconds = 0.1f;
  animator->play("Idle");  // Idle moves nothing: the hand eases back to rest
  animator->step(0.05f);
  // Half of the 0.1 s blend has passed, so the hand is midway between 0.9 and its rest at 0.5.
  EXPECT_NEAR(hand->localPosition().z, 0.7f, 1e-4f);
  animator->step(0.05f);
  EXPECT_NEAR(hand->localPosition().z, 0.5f, 1e-4f);
  EXPECT_NEAR(hand->localEulerAngles().x, 0, 1e-3f);
}

TEST_F(AnimatorTest, AClipNamingAMissingChildIsReportedAndMovesNothing) {
  LogCapture log;
  auto c = hands();
  for (AnimatorState& s : c->states)
    if (s.name == "Attack") s.clip = jab();
  animator->setController(c);
  animator->play("Attack");
  animator->step(0.1f);
  EXPECT_TRUE(log.contains("\"Arm/Hand\", which is not below it"));
}

}  // namespace
